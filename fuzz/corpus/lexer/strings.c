"a\"b" "abc
"x\
" "\