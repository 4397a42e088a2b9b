#include "Conversion.h"

#include "Document.h"
#include "DocumentDefaults.h"
#include "FdStreams.h"
#include "HtmlWriter.h"
#include "InputFile.h"
#include "OutputStream.h"
#include "OutputTarget.h"

#include <optional>
#include <string>

namespace kestrin::cli {

namespace {

std::string ReadTextOr(const std::optional<std::string>& file, std::string_view fallback) {
    if (!file) return std::string(fallback);
    return InputFile(*file).ReadAll();
}

}  // namespace

void Convert(const Options& options) {
    InputFile input(options.input);
    const std::string header = ReadTextOr(options.headerFile, kDefaultHeader);
    const std::string footer = ReadTextOr(options.footerFile, kDefaultFooter);

    OutputTarget output(options.output, input);
    FdSource source(input.Fd(), input.Name());
    FdSink sink(output.Fd(), output.Name());
    OutputStream out(sink);
    HtmlWriter writer;
    if (options.fragment) {
        WriteTokens(source, writer, out);
        out.Flush();
    } else {
        WriteDocument(source, header, footer, writer, out);
    }
    output.Commit();
}

}  // namespace kestrin::cli
