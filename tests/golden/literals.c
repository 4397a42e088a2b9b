char *s = "plain";
char *e = "escaped \" quote and \\ backslash";
char *t = "<tag> & &amp; &lt;";
char c = 'x', q = '\'', n = '\n';
char *broken = "runs to the line end
int next_line = 0x1F + 1.5e-3 - 1e+5 + .5 + 12abc;
char *joined = "ends with a backslash \
int after;
long stray = 'apostrophe starts a literal
that runs over lines' + 1;
char *last = "unterminated at the end of the file \
