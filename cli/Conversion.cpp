#include "Conversion.h"

#include "Document.h"
#include "FdStreams.h"
#include "InputFile.h"
#include "OutputStream.h"
#include "OutputTarget.h"

#include <optional>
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

}  // namespace

ConversionOptions ReadConversionOptions(const Options& options) {
    ConversionOptions conversion = options.conversion;
    conversion.header = ReadText(options.headerFile);
    conversion.footer = ReadText(options.footerFile);
    return conversion;
}

void Convert(const Options& options) {
    const std::string inputName = options.inputs.empty() ? std::string(kStandardStream) : options.inputs.front();
    InputFile input(inputName);
    ConversionOptions conversion = ReadConversionOptions(options);
    conversion.title = TitleFor(inputName);

    OutputTarget output(options.output.value_or(std::string(kStandardStream)), input);
    FdSource source(input.Fd(), input.Name());
    FdSink sink(output.Fd(), output.Name());
    OutputStream out(sink);
    if (options.fragment)
        WriteFragment(source, out, conversion);
    else
        WriteDocument(source, out, conversion);
    output.Commit();
}

}  // namespace kestrin::cli
