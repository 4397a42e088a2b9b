// Convert while typing: each change of the source or of a setting converts
// again once the source has rested for a short pause, through the window's
// conversions (ConversionRunner), so typing never waits for it. A source
// too large for it waits for Convert, and the note beside Convert says so.
#pragma once

#include "StoppableConversion.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace kestrin {

class ConversionRunner;
class MainPage;

class ConvertWhileTyping : public QObject {
    Q_OBJECT

public:
    static constexpr int kPauseMs = 300;
    // The largest source converted while typing, in characters; above it
    // the page says so and waits for Convert. Measured with
    // app/tools/measure-live.sh: up to 2 MiB the preview shows a typed key
    // within about 2.5 s in every format and no key waits more than about
    // 60 ms; at 3 MiB the preview takes 4 to 6 s, at 4 MiB 8 to 17 s.
    static constexpr qsizetype kSourceLimit = 2 * 1024 * 1024;

    // request gives the source and what the settings choose when a pause ends.
    ConvertWhileTyping(MainPage& page, ConversionRunner& runner, std::function<ConversionRequest()> request);

    // Turns it on (converting what is there) or off.
    void SetOn(bool on);
    // The source or a setting changed.
    void Changed();
    // Convert is about to show a newer result: no pause may end in another.
    void Cancel();
    // A pause or a conversion is under way, or the HTML view is filling.
    bool IsBusy() const;
    void SetSourceLimit(qsizetype characters) { sourceLimit_ = characters; }

private:
    void PauseEnded();

    MainPage& page_;
    ConversionRunner& runner_;
    std::function<ConversionRequest()> request_;
    QTimer pause_;
    bool on_ = false;
    qsizetype sourceLimit_ = kSourceLimit;
};

}  // namespace kestrin
