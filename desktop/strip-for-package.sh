#!/bin/sh
# Strips a program for the package as Debian's own packaging does: the symbols, and the sections
# of compiler notes that nothing reads at run time.
exec strip --remove-section=.comment --remove-section=.note "$@"
