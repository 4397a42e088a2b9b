"""Headless Chromium driven through its DevTools protocol over a pipe.

--remote-debugging-pipe keeps everything local: no port, no network, no
client library beyond the standard one. Chromium reads commands on its
descriptor 3 and writes answers and events on 4, each message JSON ended by
a NUL byte.
"""

import base64
import json
import os
import pathlib
import select
import shutil
import subprocess
import tempfile
import time

CHROMIUM = "/usr/bin/chromium"
FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--hide-scrollbars", "--remote-debugging-pipe",
]
START_TIMEOUT = 60  # seconds for the browser to answer its first command
CALL_TIMEOUT = 120  # seconds for any later command; a hung browser fails the test


class Unavailable(Exception):
    """Chromium is not installed or cannot start here."""


class Failure(Exception):
    """Chromium started but a command failed or did not answer in time."""


class Chromium:
    def __init__(self):
        if not os.access(CHROMIUM, os.X_OK):
            raise Unavailable(f"{CHROMIUM} is missing (apt-get install chromium)")
        self._profile = tempfile.mkdtemp(prefix="kestrin-chromium-")
        self._buffer = b""
        self._next_id = 0
        self._events = []
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def descriptors_3_and_4():
            # Copies first: either end may already be 3 or 4.
            read_end, write_end = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        self._log = tempfile.TemporaryFile()
        try:
            self._process = subprocess.Popen(
                [CHROMIUM, *FLAGS, f"--user-data-dir={self._profile}", "about:blank"],
                stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
                preexec_fn=descriptors_3_and_4, close_fds=False)
        except OSError as error:
            self._cleanup()
            raise Unavailable(f"{CHROMIUM} does not start: {error}") from error
        finally:
            os.close(to_browser_read)
            os.close(from_browser_write)
        try:
            self.version = self.call("Browser.getVersion", timeout=START_TIMEOUT)["product"]
        except Failure as error:
            log = self._log_text()
            self.close()
            raise Unavailable(f"{CHROMIUM} does not answer: {error}\n{log}") from error
        try:
            target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
            self._session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
            self.page("Page.enable")
            # The clipboard and selection are a focused page's; a headless
            # browser may hand the focus to its first tab at any time.
            self.page("Emulation.setFocusEmulationEnabled", {"enabled": True})
            self.page("Page.bringToFront")
        except BaseException:
            self.close()  # started but unusable: a failure, never a skip
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        if self._process.poll() is None:
            try:
                self.call("Browser.close", timeout=10)
                self._process.wait(timeout=10)
            except (Failure, subprocess.TimeoutExpired):
                self._process.kill()
                self._process.wait()
        self._cleanup()

    def _cleanup(self):
        for descriptor in (self._to_browser, self._from_browser):
            try:
                os.close(descriptor)
            except OSError:
                pass
        self._to_browser = self._from_browser = -1
        self._log.close()
        shutil.rmtree(self._profile, ignore_errors=True)

    def _log_text(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace")[-2000:]

    def _receive(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                raise Failure("no answer in time")
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise Failure(f"the browser went away\n{self._log_text()}")
            self._buffer += chunk
        message, _, self._buffer = self._buffer.partition(b"\0")
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=CALL_TIMEOUT):
        """Sends a command and returns its result; events that come first are kept."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        try:
            os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        except OSError as error:
            raise Failure(f"{method}: {error}") from error
        deadline = time.monotonic() + timeout
        while True:
            answer = self._receive(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise Failure(f"{method}: {answer['error']}")
                return answer["result"]
            if "method" in answer:
                self._events.append(answer)

    def page(self, method, params=None):
        """A command to the page's own session."""
        return self.call(method, params, self._session)

    def wait_for_event(self, method, timeout=CALL_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self._events):
                if event["method"] == method:
                    return self._events.pop(i)
            self._events.append(self._receive(deadline))

    def load(self, path):
        """Opens a local file and waits until it has loaded."""
        url = pathlib.Path(path).resolve().as_uri()
        self._events.clear()
        navigation = self.page("Page.navigate", {"url": url})
        if "errorText" in navigation:
            raise Failure(f"{url}: {navigation['errorText']}")
        self.wait_for_event("Page.loadEventFired")
        # A late event of the page before could pass for this one's: wait for the document itself.
        deadline = time.monotonic() + CALL_TIMEOUT
        while self.evaluate("document.readyState === 'complete' && document.URL") != url:
            if time.monotonic() > deadline:
                raise Failure(f"{url} did not load")
            time.sleep(0.02)

    def open_url(self, url):
        """Goes to a URL (a fragment allowed) and waits for its document; other
        events stay for take_events."""
        self._events = [e for e in self._events if not e["method"].startswith("Page.")]
        navigation = self.page("Page.navigate", {"url": url})
        if "errorText" in navigation:
            raise Failure(f"{url}: {navigation['errorText']}")
        self.wait_until(f"document.readyState === 'complete' && document.URL === {json.dumps(url)}", url)

    def wait_until(self, expression, what="the page", timeout=CALL_TIMEOUT):
        """Waits for a script's value to be true; returns it."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except Failure:
                value = None  # the page was replaced while it ran
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure(f"{what}: waited in vain for {expression}")
            time.sleep(0.02)

    def take_events(self, prefix):
        """The events so far whose method starts with prefix, taken out."""
        self.call("Browser.getVersion")  # reads what came before it
        taken = [e for e in self._events if e["method"].startswith(prefix)]
        self._events = [e for e in self._events if not e["method"].startswith(prefix)]
        return taken

    def press(self, key, code, key_code, text=""):
        """A key pressed and released, no modifier."""
        for kind in ("keyDown", "keyUp"):
            params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code}
            if text and kind == "keyDown":
                params["text"] = text
            self.page("Input.dispatchKeyEvent", params)

    def mouse(self, kind, x, y, button="none", clicks=0):
        self.page("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button, "clickCount": clicks})

    def evaluate(self, expression, user_gesture=False):
        """The value of a script in the page (promises awaited), as JSON."""
        result = self.page("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": True,
            "userGesture": user_gesture})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise Failure(f"script failed: {details.get('exception', {}).get('description', details)}")
        return result["result"].get("value")

    def key(self, text, code, key_code, commands):
        """Presses a key with Ctrl held, doing the given editing commands (e.g. ["copy"])."""
        for kind in ("keyDown", "keyUp"):
            self.page("Input.dispatchKeyEvent", {
                "type": kind, "modifiers": 2, "key": text, "code": code,
                "windowsVirtualKeyCode": key_code, "commands": commands if kind == "keyDown" else []})

    def screenshot(self, png_path, width, device_scale=1):
        """The whole page at the given width, as a PNG."""
        self.page("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": 100, "deviceScaleFactor": device_scale, "mobile": False})
        height = self.evaluate("Math.ceil(document.documentElement.getBoundingClientRect().height)")
        self.page("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": device_scale, "mobile": False})
        data = self.page("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": False})["data"]
        pathlib.Path(png_path).write_bytes(base64.b64decode(data))
