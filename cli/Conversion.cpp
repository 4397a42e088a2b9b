#include "Conversion.h"

#include "ClangOptions.h"
#include "DiffConversion.h"
#include "DiffFilesOnDisk.h"
#include "Document.h"
#include "FdStreams.h"
#include "InputFile.h"
#include "LineByLine.h"
#include "MemoryStreams.h"
#include "OutputStream.h"
#include "OutputTarget.h"
#include "StandardError.h"

#include <sys/stat.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace kestrin::cli {

namespace {

std::optional<std::string> ReadText(const std::optional<std::string>& file) {
    if (!file) return std::nullopt;
    return InputFile(*file).ReadAll();
}

// The page title: the input's file name, or nothing better for standard input.
std::string TitleFor(const std::string& input) {
    if (input == kStandardStream) return "Kestrin";
    const std::size_t slash = input.find_last_of('/');
    return slash == std::string::npos ? input : input.substr(slash + 1);
}

// A range or mark past the source's end, or a diff that is none, is the
// input's fault: it is named.
void Write(ByteSource& source, OutputStream& out, const ConversionOptions& conversion, bool fragment,
           const std::string& inputName) {
    try {
        if (fragment)
            WriteFragment(source, out, conversion);
        else
            WriteDocument(source, out, conversion);
    } catch (const LinesPastTheEnd& error) {
        throw std::runtime_error(inputName + ": " + error.what());
    } catch (const NotADiff& error) {
        throw std::runtime_error(inputName + ": " + error.what());
    }
}

// A range stops reading after its last line. A program writing into a pipe
// is still read to its end: cut off, it would fail on a broken pipe (an
// editor that sends its whole buffer for the lines selected, a script).
void ReadPipeToItsEnd(ByteSource& source, const InputFile& input) {
    if (!S_ISFIFO(input.Status().st_mode) && !S_ISSOCK(input.Status().st_mode)) return;
    char rest[64 * 1024];
    while (source.Read(rest, sizeof rest) != 0) {
    }
}

}  // namespace

ConversionOptions ReadConversionOptions(const Options& options) {
    ConversionOptions conversion = options.conversion;
    conversion.header = ReadText(options.headerFile);
    conversion.footer = ReadText(options.footerFile);
    return conversion;
}

void Convert(const Options& options) {
    // First: clang's options are the command line's, and without libclang
    // nothing is read and the output stays as it was.
    const std::shared_ptr<semantic::ClangSession> clang =
        options.conversion.lexer->asksClang ? OpenClangFor(options) : nullptr;
    const std::string inputName = options.inputs.empty() ? std::string(kStandardStream) : options.inputs.front();
    const InputFile input(inputName);
    ConversionOptions conversion = ReadConversionOptions(options);
    conversion.title = TitleFor(inputName);
    // A diff's sides are coloured as their files, from git or the folder the converter runs in.
    const DiffFilesOnDisk diffFiles;
    conversion.diffFiles = &diffFiles;

    OutputTarget output(options.output.value_or(std::string(kStandardStream)), input);
    FdSource source(input.Fd(), input.Name());
    FdSink sink(output.Fd(), output.Name());
    OutputStream out(sink);
    if (clang) {
        // clang reads the whole source; the conversion then reads it from memory.
        const std::string raw = ReadAll(source);
        const semantic::SemanticReading reading = semantic::SemanticReader(clang).Read(
            inputName == kStandardStream ? std::string() : inputName, raw, TabsFor(conversion));
        if (!reading.warning.empty()) ReportWarning(reading.warning);
        conversion.overlay = &reading.overlay;
        MemorySource text(raw);
        Write(text, out, conversion, options.fragment, input.Name());
    } else {
        Write(source, out, conversion, options.fragment, input.Name());
        if (conversion.lines) ReadPipeToItsEnd(source, input);
    }
    output.Commit();
}

}  // namespace kestrin::cli
