#!/usr/bin/python3
"""The office helper of one program run.

It starts a private headless office instance (its own profile, a pipe whose name nobody can
guess) and drives it through the office's Python bridge. Requests come as JSON lines on
stdin, one answer line each on stdout: {"ok": true, ...} or {"ok": false, "error": text}.
The first line it writes says whether the office is ready. The office ends with the helper:
on a "quit" request, at the end of stdin (the program has gone) and on SIGTERM.

Usage: DomusterraOffice.py <office program> <folder for the profile>
"""

import json
import os
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time

START_SECONDS = 100
STOP_SECONDS = 10


class OfficeError(Exception):
    pass


def properties(**values):
    from com.sun.star.beans import PropertyValue

    result = []
    for name, value in values.items():
        item = PropertyValue()
        item.Name = name
        item.Value = value
        result.append(item)
    return tuple(result)


class Office:
    def __init__(self, program, profile_parent):
        self.profile = tempfile.mkdtemp(prefix="office-", dir=profile_parent)
        self.pipe = "domusterra-" + secrets.token_hex(16)
        self.process = None
        self.desktop = None
        self.documents = {}
        self.next_id = 1
        self.program = program

    def start(self):
        import uno
        from com.sun.star.connection import NoConnectException

        profile_url = uno.systemPathToFileUrl(self.profile)
        self.process = subprocess.Popen(
            [self.program, "-env:UserInstallation=" + profile_url,
             "--accept=pipe,name=" + self.pipe + ";urp;StarOffice.ComponentContext",
             "--headless", "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + START_SECONDS
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=" + self.pipe + ";urp;StarOffice.ComponentContext")
                break
            except NoConnectException:
                if self.process.poll() is not None:
                    raise OfficeError("The office program ended at its start.")
                if time.monotonic() > deadline:
                    raise OfficeError("The office program did not start in time.")
                time.sleep(0.25)
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    def stop(self):
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:
                pass
            self.desktop = None
        if self.process is not None:
            try:
                self.process.wait(STOP_SECONDS)
            except subprocess.TimeoutExpired:
                pass
            # The office's own processes live in the session started for it.
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except OSError:
                pass
            self.process.wait()
            self.process = None
        shutil.rmtree(self.profile, ignore_errors=True)

    def document(self, request):
        document = self.documents.get(request.get("document"))
        if document is None:
            raise OfficeError("No such document.")
        return document

    def open(self, request):
        import uno

        path = os.path.abspath(request["path"])
        if not os.path.isfile(path):
            raise OfficeError('"' + path + '" is not a file.')
        # Hidden, never running the document's macros; a template opens as itself.
        document = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(path), "_blank", 0,
            properties(Hidden=True, MacroExecutionMode=0, AsTemplate=False, UpdateDocMode=0))
        if document is None:
            raise OfficeError('Unable to open "' + path + '".')
        handle = self.next_id
        self.next_id += 1
        self.documents[handle] = document
        return {"document": handle}

    def replace(self, request):
        document = self.document(request)
        descriptor = document.createReplaceDescriptor()
        descriptor.SearchString = request["from"]
        descriptor.ReplaceString = request["to"]
        descriptor.SearchCaseSensitive = False
        descriptor.SearchWords = False
        descriptor.SearchRegularExpression = False
        if request.get("all", True):
            return {"count": document.replaceAll(descriptor)}
        found = document.findFirst(descriptor)
        if found is None:
            return {"count": 0}
        found.setString(request["to"])
        return {"count": 1}

    def store(self, request):
        document = self.document(request)
        # Back into its own file in the format it was read in.
        arguments = {item.Name: item.Value for item in document.getArgs()}
        document.storeToURL(document.getURL(), properties(FilterName=arguments.get("FilterName", ""), Overwrite=True))
        document.close(True)
        del self.documents[request["document"]]
        return {}


def message(error):
    # The bridge's exceptions carry their text in Message.
    return getattr(error, "Message", "") or str(error) or type(error).__name__


def answer(values):
    sys.stdout.write(json.dumps(values) + "\n")
    sys.stdout.flush()


def main():
    if len(sys.argv) != 3:
        answer({"ok": False, "error": "Usage: DomusterraOffice.py <office program> <profile folder>"})
        return 2
    # The program writes its requests in UTF-8 whatever the locale says.
    sys.stdin.reconfigure(encoding="utf-8")
    office = Office(sys.argv[1], sys.argv[2])

    def on_term(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, on_term)
    try:
        try:
            office.start()
        except Exception as error:
            answer({"ok": False, "error": message(error)})
            return 1
        answer({"ok": True, "ready": True})
        operations = {"open": office.open, "replace": office.replace, "store": office.store}
        for line in sys.stdin:
            try:
                request = json.loads(line)
                if request.get("do") == "quit":
                    answer({"ok": True})
                    break
                operation = operations.get(request.get("do"))
                if operation is None:
                    raise OfficeError("Unknown request.")
                result = operation(request)
                result["ok"] = True
                answer(result)
            except Exception as error:
                answer({"ok": False, "error": message(error)})
        return 0
    finally:
        office.stop()


if __name__ == "__main__":
    sys.exit(main())
