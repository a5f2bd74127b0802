#pragma once

class QComboBox;

namespace widgets {

// However a combo's list opened (a key, a click, Alt+Down), what is typed
// goes on into the box, and Enter keeps what the box shows until a key moves
// the list's row. With KeysOpenTheList::Yes any key typed into the box opens
// the list first (the key still reaches the box); Enter, Esc, Tab, Alt and
// Ctrl keep their use. Asked again for the same combo, it only adds the
// opening on keys.
enum class KeysOpenTheList { Yes, No };
void typeIntoTheBox(QComboBox *combo, KeysOpenTheList keysOpen);

} // namespace widgets
