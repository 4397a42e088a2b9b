# The fuzz targets in one place, sourced by fuzz/ci.sh, fuzz/longrun.sh and
# scripts/test.sh (root set to the clone): their names (fuzz/CMakeLists.txt
# builds each as build-fuzz/fuzz_NAME), the seeds each starts from, the
# longest input it is given and the sources it exercises.
fuzz_targets=(lexer lexer_reference modern_lexer document command_line)

# The seed folders of a target, one a line: its own (the reference comparison
# and the modern lexer share the lexer's) and, for targets that read source
# text, the golden test files.
fuzz_seed_dirs() {
    case $1 in
        lexer_reference | modern_lexer) echo "$root/fuzz/corpus/lexer" ;;
        *) echo "$root/fuzz/corpus/$1" ;;
    esac
    case $1 in
        lexer | lexer_reference | document) [ -d "$root/tests/golden" ] && echo "$root/tests/golden" ;;
        modern_lexer) [ -d "$root/tests/golden/modern" ] && echo "$root/tests/golden/modern" ;;
    esac
    return 0
}

fuzz_max_len() {
    case $1 in
        command_line) echo 4096 ;;
        *) echo 20000 ;;  # room for tokens cut into several pieces
    esac
}

# The sources a target is there to exercise, whose line coverage
# fuzz/longrun.sh reports.
fuzz_covered_sources() {
    case $1 in
        command_line) echo "$root/cli/CommandLine.cpp" ;;
        *) echo "$root/engine" ;;
    esac
}

fuzz_is_target() { [[ " ${fuzz_targets[*]} " == *" $1 "* ]]; }
