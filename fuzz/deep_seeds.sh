#!/usr/bin/env sh
# Writes tree files nested as deep as the reader allows (100,000 levels) into the folder $1, as
# seeds for the tree-parser fuzzer: too long to keep in the repository, and far beyond what its
# mutations would grow from the small seeds.
set -eu
folder=$1
mkdir -p "$folder"
repeat() { awk -v text="$1" -v count="$2" 'BEGIN { for (i = 0; i < count; i++) printf "%s", text }'; }
{ printf '[Tree1]\r\n('; repeat '-' 99998; printf 'var[0]);\r\n'; } >"$folder/deep-negations"
{ printf '[Tree2]\r\n('; repeat 'abs(' 99998; printf 'Y'; repeat ')' 99998; printf ');\n'; } >"$folder/deep-abs"
{ printf '('; repeat '(var[1]/' 99998; printf '7'; repeat ')' 99998; printf ')'; } >"$folder/deep-quotients"
{ printf '[Tree3]\n('; repeat '(' 99998; printf 'X'; repeat '*var[1])' 99998; printf ');\n'; } >"$folder/deep-products"
