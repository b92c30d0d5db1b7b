#!/bin/sh
# Runs a Windows program under wine, as the tests run theirs.
#
# Debian's wine ends its server the moment the last program of the prefix
# ends (it starts one as "wineserver -p0"). A program started in that moment
# reaches a server on its way out and fails at once with status 1, saying
# only "wine client error:0: recvmsg: Connection reset by peer" on its
# standard error; with programs started back to back, as a test run starts
# them, two in 2,455 did here. So a server is started first that stays
# ten seconds after the last program ends, and the next one finds it alive.
# Where a server runs already (CI starts one that stays), this starts none.
wineserver -p10 2>/dev/null
# Wine's own errors said, and nothing else of it, where the caller set
# nothing (a build runs programs too): a program that wine fails to start
# says why. Left out: the desktop's complaints of having no display, which
# every session without one would print.
export WINEDEBUG="${WINEDEBUG:--all,err+all,-systray,-winediag}"
# Without address randomisation (setarch -R): Debian's wine loader is an
# ordinary program at a fixed address, and the kernel puts its heap anywhere
# in the gigabyte after it, which holds the address every Windows program
# needs for the system's shared data (0x7ffe0000). Where the heap lands
# there, wine fails at once with status 1 ("failed to map the shared user
# data: c0000018", seen only with its error lines on): one start in 2,224
# here. The programs a test starts inherit the setting. (Where the system
# forbids it, as a container's default filter does, wine runs as it is.)
if setarch -R true 2>/dev/null; then
  exec setarch -R wine "$@"
fi
exec wine "$@"
