/* Operators and a string whose escaped characters must read back unchanged. */
if (a && b < c > d) p->q = &r; s = "&lt;";
