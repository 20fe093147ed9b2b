#!/usr/bin/env bash
# The directory tree's "+" on one directory of 10,000 and of 100,000 subdirectories beside its
# floor (that level read and sorted), and its "*" on a tree of 202,020 directories beside its
# floor (every level opened from its parent, read and sorted), taken in turns in the same run.
# Usage: bench/tree.sh [path/to/quillfen-bench]
source "$(dirname "$0")/common.sh"

"$bench" populate tree "$dir/wide10k" 10000
"$bench" populate tree "$dir/wide100k" 100000
"$bench" populate tree "$dir/deep" 20 100 100

figures "tree '+', 10,000 subdirectories" 1.5 tree-expand "$dir/wide10k"
figures "tree '+', 100,000 subdirectories" 1.5 tree-expand "$dir/wide100k"
figures "tree '*', 202,020 directories" 1.5 tree "$dir/deep"
