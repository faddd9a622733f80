"""The emulators that the end-to-end runner starts a target's program under (qemu-user, wine),
and what each of them cannot pass on or may fail at."""
import os
import re

# The longest command line that Windows passes to a program, in characters.
WINDOWS_COMMAND_LINE_LIMIT = 32767

# An argument 0 that reaches a Windows program as it stands: printable, no blank, no quote.
WINDOWS_WHOLE_ARGUMENT = re.compile(rb'[!#-~]*')

# What wine, its server, its start program or the argument-0 launcher write when they could not
# start the program at all (seen under load: "ShellExecuteEx failed", "CreateProcess failed:
# 1359"), or what the host's dynamic loader writes when wine's own process fails in its exit
# (seen under load: "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion ...",
# after the program's right bytes; a Windows program has no ld.so): such a run is not the
# program's, so it is started again.
WINE_START_FAILURE = re.compile(
    rb"^(?:wine: |wineserver: |could not exec (?:wineserver|the wine loader))"
    rb"|wine client error|Protocol error|ShellExecuteEx failed|Application could not be started"
    rb"|CreateProcess failed|Inconsistency detected by ld\.so", re.MULTILINE)
WINE_START_ATTEMPTS = 3

# wine's server drops messages when many programs start at once.
WINE_JOBS = 4


def emulator_kind(emulator):
    """"qemu", "wine" or "" (the program runs natively)."""
    for word in emulator:
        name = os.path.basename(word)
        if name.startswith("qemu-"):
            return "qemu"
        if name.startswith("wine"):
            return "wine"
    return ""


def windows_path(path):
    """A path of the host as wine names it: on its drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_failed_to_start(c, out: bytes, err: bytes, code: int) -> bool:
    """wine's own failure text in the output, where the program's expected bytes have none; or
    nothing at all on either stream and exit code 1, where the program writes (seen under load,
    two runs in about ten thousand, one wine program at a time: the usage screen's code without
    any of its bytes). Whatever tarvex itself writes is judged, never retried; a run that
    fails so each time still fails at the last attempt."""
    if code == 1 and out == b"" and err == b"" and (c.stdout or c.stderr):
        return True
    return any(WINE_START_FAILURE.search(got) and not WINE_START_FAILURE.search(expected)
               for got, expected in ((out, c.stdout), (err, c.stderr)))
