#pragma once

#include <QWidget>

// The splash window of the start: program name, version and the build time of the
// executable over a picture with the logo. run() shows it, holds it for 2.5
// seconds, fades it out and closes it.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Shows the window modally, fades it out (FADE_FadeOut, 2500 ms hold) and
    // closes it; returns when it has closed.
    void run();

private:
    void fillTexts();
};

// Fades the window out: full opacity held for holdMilliseconds (none when 0 or
// less), then the opacity steps down from 255 to 5 in steps of 10 out of 255.
// The window stays open at the last step; the caller closes it.
void FADE_FadeOut(QWidget *window, int holdMilliseconds);
