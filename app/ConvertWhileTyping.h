// Convert while typing, as the main page shows it: each change of the source
// or of a setting converts again after a pause (LiveConversion), the result
// goes to the result files and both views, and the note beside Convert says
// when a source is too large for it or a conversion failed.
#pragma once

#include "ClangReading.h"
#include "ConversionOptions.h"

#include <QObject>

#include <functional>
#include <memory>

namespace kestrin {

class LiveConversion;
class MainPage;
class ResultFiles;
struct LiveRequest;
struct LiveResult;

class ConvertWhileTyping : public QObject {
    Q_OBJECT

public:
    // The largest source converted while typing, in characters; above it
    // the page says so and waits for Convert. Measured with
    // app/tools/measure-live.sh: up to 2 MiB the preview shows a typed key
    // within about 2.5 s in every format and no key waits more than about
    // 60 ms; at 3 MiB the preview takes 4 to 6 s, at 4 MiB 8 to 17 s.
    static constexpr qsizetype kSourceLimit = 2 * 1024 * 1024;

    // options gives what the settings choose when a pause ends, clang what
    // a lexer that asks clang is told beside the text.
    ConvertWhileTyping(MainPage& page, ResultFiles& results, std::function<ConversionOptions()> options,
                       std::function<ClangInput()> clang);
    // Waits for a conversion still running; its result is dropped.
    ~ConvertWhileTyping() override;

    // Turns it on (converting what is there) or off.
    void SetOn(bool on);
    // The source or a setting changed.
    void Changed();
    // Convert is about to show a newer result: nothing on its way may cover it.
    void Cancel();
    // Convert has shown it: a note asking for Convert has done its job.
    void Converted();
    // A pause or a conversion is under way, or the HTML view is filling.
    bool IsBusy() const;
    void SetSourceLimit(qsizetype characters) { sourceLimit_ = characters; }

private:
    LiveRequest MakeRequest() const;
    void Show(const LiveResult& result);

    MainPage& page_;
    ResultFiles& results_;
    std::function<ConversionOptions()> options_;
    std::function<ClangInput()> clang_;
    std::unique_ptr<LiveConversion> live_;
    bool on_ = false;
    qsizetype sourceLimit_ = kSourceLimit;
};

}  // namespace kestrin
