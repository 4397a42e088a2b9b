# Writes SiteFiles.inc: the site's style and script as string constants, so
# the converter carries them and writes them beside the pages.
file(READ ${STYLE} style)
file(READ ${SCRIPT} script)
file(WRITE ${OUT} "constexpr std::string_view kSiteStyle = R\"kestrin(${style})kestrin\";\n"
                  "constexpr std::string_view kSiteScript = R\"kestrin(${script})kestrin\";\n")
