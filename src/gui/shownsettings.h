#pragma once

#include "platform/base/AppError.h"
#include "platform/base/settingswrites.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

// What a window showed of the settings keys it writes back, taken when it
// filled its boxes from the file, with what the file then held of them.
// Downloads, the events window and the settings windows write some of these
// keys while another window stays open; a window therefore writes a key only
// when the user changed its box since, or when the file still holds what it
// held then (so a default shown for an absent key, or a stored text shown
// corrected, is written as before). Values are given as the window writes them.
class ShownSettings {
public:
    // Call when the boxes were filled from the file.
    void filled(const std::vector<settings::Entry> &shown);
    // Whether a box shows other than when it was filled: the user's change.
    bool changed(const std::vector<settings::Entry> &now) const;
    // What the rule above leaves of `now` to write.
    std::vector<settings::Entry> toWrite(const std::vector<settings::Entry> &now) const;
    // Takes values that reached the file as shown and stored.
    void written(const std::vector<settings::Entry> &values);
    // Writes toWrite(now) under a checked write and takes it as written; true
    // when it reached the file, else notSaved was shown with the reason and
    // the window keeps its boxes.
    bool save(const std::vector<settings::Entry> &now, const QString &notSaved);
    // The same write, for a window that says more than notSaved: nullopt when
    // it reached the file, else why not (the values taken back, nothing shown).
    std::optional<AppError> store(const std::vector<settings::Entry> &now);
    // The window itself shows another value for the key (an event deleted
    // meanwhile shows as none): no change of the user's, and never written
    // unless the user changes it again.
    void shownByWindow(const settings::Entry &value);

private:
    struct Shown {
        QString value;
        std::optional<QString> stored; // nullopt: the file held no value
        bool byWindow = false;
    };
    std::map<QString, Shown> m_shown; // by section and key as the store compares them
};
