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
exec wine "$@"
