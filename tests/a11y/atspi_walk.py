#!/usr/bin/env python3
"""The window as a screen reader meets it, through the AT-SPI bus.

Starts kestrin-a11y-subject in LANGUAGE, finds it on the bus and walks its
tree, as Orca would:
  - every control a user works (buttons, check boxes, lists, spin boxes,
    text fields, page tabs) is in the tree, as many of each kind as the
    window has, each with a name and a description in LANGUAGE (a list is
    named by what it sets, as its label, and its value is the item chosen);
  - each page tab, activated through the tree, shows its page; each button
    and check box there, activated through the tree, is clicked;
  - the result can be read: after Convert, the HTML view's text and the
    preview's document text hold the sample source, and the document has a name.
Prints every control (role, name, description, what activating it did) and
exits non-zero with the faults listed.

    atspi_walk.py SUBJECT ko|en [REPORT_FILE]
"""
import queue
import subprocess
import sys
import threading
import time

import pyatspi

SAMPLE = "int answer = 42; // 답"
APP_NAME = "kestrin-a11y-subject"
# The role each widget class has in the tree; None: checked another way.
ROLE_OF_CLASS = {
    "QPushButton": pyatspi.ROLE_PUSH_BUTTON,
    "QCheckBox": pyatspi.ROLE_CHECK_BOX,
    "QComboBox": pyatspi.ROLE_COMBO_BOX,
    "ChoiceBox": pyatspi.ROLE_COMBO_BOX,
    "QSpinBox": pyatspi.ROLE_SPIN_BUTTON,
    "QPlainTextEdit": pyatspi.ROLE_TEXT,
    "QLineEdit": pyatspi.ROLE_TEXT,
    "QWebEngineView": None,  # the preview: its document's text is read below
    "QTabWidget": None,  # the pages: their tabs are controls
    "kestrin::SettingsPage": None,  # a page that scrolls
}
CONTROL_ROLES = {role for role in ROLE_OF_CLASS.values() if role is not None} | {pyatspi.ROLE_PAGE_TAB}

subject, language = sys.argv[1], sys.argv[2]
report_file = sys.argv[3] if len(sys.argv) > 3 else None
faults = []
report = []


def fault(text):
    faults.append(text)
    report.append("FAULT: " + text)


def hangul(text):
    return any("\uac00" <= c <= "\ud7a3" or "\u1100" <= c <= "\u11ff" or "\u3130" <= c <= "\u318f" for c in text)


class Subject:
    """The subject's process and the lines it says, as they come."""

    def __init__(self):
        self.process = subprocess.Popen([subject, language], stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.said = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, accept, seconds):
        """The first line said from now on that accept() takes, or None."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                line = self.lines.get(timeout=0.1)
            except queue.Empty:
                continue
            self.said.append(line)
            if accept(line):
                return line
        return None

    def drain(self):
        while not self.lines.empty():
            self.said.append(self.lines.get())


def find_application(seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == APP_NAME:
                return application
        time.sleep(0.2)
    return None


def children(node):
    return [child for child in node if child is not None]


def controls(node, found):
    """The controls under node in tree order, without the parts of Qt's own
    widgets (a list's items, a tab bar's scroll arrows) and without what the
    web document holds."""
    role = node.getRole()
    if role == pyatspi.ROLE_DOCUMENT_WEB:
        return found
    if role in CONTROL_ROLES and not (role == pyatspi.ROLE_PUSH_BUTTON and node.parent.getRole() == pyatspi.ROLE_PAGE_TAB_LIST):
        found.append(node)
        if role == pyatspi.ROLE_COMBO_BOX:
            return found
    for child in children(node):
        controls(child, found)
    return found


def label_of(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
            return relation.getTarget(0).name
    return None


def chosen_item(node):
    """A list's value: the item selected in the list it holds."""
    for child in children(node):
        for item in children(child):
            if has_state(item, pyatspi.STATE_SELECTED):
                return item.name
    return None


def action_index(node, name):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return None, None
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action, i
    return None, None


def has_state(node, state):
    return node.getState().contains(state)


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def document_text(node):
    """The text a screen reader reads in a web document: its text leaves."""
    parts = []
    if node.getRole() in (pyatspi.ROLE_STATIC, pyatspi.ROLE_TEXT) or node.childCount == 0:
        parts.append(text_of(node) or node.name)
    for child in children(node):
        parts.append(document_text(child))
    return "".join(parts)


def find_role(node, role):
    if node.getRole() == role:
        return node
    for child in children(node):
        found = find_role(child, role)
        if found is not None:
            return found
    return None


def check_words(node, name, description):
    where = f"{node.getRoleName()} {name!r}"
    if not name:
        fault(f"{node.getRoleName()} without a name (description {description!r})")
    if not description:
        fault(f"{where} has no description")
    if language == "en" and (hangul(name) or hangul(description)):
        fault(f"{where}: Korean in English: {description!r}")
    if language == "ko" and description and not hangul(description):
        fault(f"{where}: the description is not Korean: {description!r}")


def activate(node, subject, said):
    """Activates node as a screen reader's user would, and waits for the
    subject to say a line starting with said (None: nothing to wait for);
    what it did."""
    if not has_state(node, pyatspi.STATE_ENABLED):
        return "disabled here"
    for action_name in ("Press", "Toggle", "Click"):
        action, index = action_index(node, action_name)
        if action is not None:
            break
    else:
        fault(f"{node.getRoleName()} {node.name!r} has no action to activate it")
        return "no action"
    action.doAction(index)
    if said is None:
        return action_name
    line = subject.wait_for(lambda line: line.startswith(said), 15)
    if line is None:
        fault(f"{node.getRoleName()} {node.name!r}: {action_name} through the tree did nothing")
        return action_name + ": nothing"
    return f"{action_name}: {line}"


def main(subject):
    if subject.wait_for(lambda line: line == "ready", 60) is None:
        sys.exit(f"{subject} did not start (exit status {subject.process.poll()})")
    kinds = {}
    for line in subject.said:
        if line.startswith("control "):
            role = ROLE_OF_CLASS.get(line.split()[1], "unknown")
            if role == "unknown":
                fault(f"the window has a control the walk does not know: {line}")
            elif role is not None:
                kinds[role] = kinds.get(role, 0) + 1
    application = find_application(60)
    if application is None:
        sys.exit(f"{APP_NAME} never appeared on the AT-SPI bus")
    # WebEngine's offscreen window is there too.
    frame = next(child for child in children(application) if child.name != "Offscreen")
    report.append(f"window: {frame.getRoleName()} {frame.name!r}")

    found = controls(frame, [])
    for role, count in sorted(kinds.items()):
        in_tree = sum(1 for node in found if node.getRole() == role)
        if in_tree != count:
            fault(f"{count} controls of role {role} in the window, {in_tree} in the tree")
    tabs = [node for node in found if node.getRole() == pyatspi.ROLE_PAGE_TAB]
    if len(tabs) != 3:
        fault(f"3 page tabs expected, {len(tabs)} in the tree")

    pages = [child for child in children(find_role(frame, pyatspi.ROLE_LAYERED_PANE) or frame)]
    for tab, page in zip(tabs, pages):
        check_words(tab, tab.name, tab.description)
        what = activate(tab, subject, None)
        if not wait_until(lambda: has_state(page, pyatspi.STATE_SHOWING), 10):
            fault(f"page tab {tab.name!r}: {what} did not show its page")
        report.append(f"{tab.getRoleName():12} | {tab.name} | {tab.description} | {what}: page shown")
        for node in controls(page, []):
            name, description = node.name, node.description
            check_words(node, name, description)
            role = node.getRole()
            what = ""
            if role == pyatspi.ROLE_COMBO_BOX:
                # Named by what it sets, as its label says; the item chosen is its value.
                label, value = label_of(node), chosen_item(node)
                if label != name:
                    fault(f"combo box {name!r}: its label says {label!r}")
                if not value or value == name:
                    fault(f"combo box {name!r}: its value is {value!r}")
                what = f"value: {value}"
            if role == pyatspi.ROLE_PUSH_BUTTON:
                what = activate(node, subject, "clicked ")
            elif role == pyatspi.ROLE_CHECK_BOX:
                was_checked = has_state(node, pyatspi.STATE_CHECKED)
                what = activate(node, subject, "toggled ")
                if what.startswith("Toggle:") and not wait_until(lambda: has_state(node, pyatspi.STATE_CHECKED) != was_checked, 5):
                    fault(f"check box {name!r}: toggled, but the tree does not show it")
            report.append(f"{node.getRoleName():12} | {name} | {description}" + (f" | {what}" if what else ""))
        if tab is tabs[0]:
            check_result_readable(page, subject)

    subject.drain()
    report.append("subject said: " + "; ".join(line for line in subject.said if not line.startswith("control ")))


def check_result_readable(page, subject):
    """After Convert was pressed on the sample: the HTML view's text and the
    preview's document hold it."""
    views = [node for node in controls(page, []) if node.getRole() == pyatspi.ROLE_TEXT]
    html_view = views[-1] if views else None
    if html_view is None or not wait_until(lambda: "answer" in text_of(html_view), 30):
        fault("the HTML view's text does not hold the result")
    else:
        report.append(f"HTML view, read through the tree: {len(text_of(html_view))} characters, "
                      f"{'with' if SAMPLE.split()[1] in text_of(html_view) else 'WITHOUT'} the sample's words")
    document = find_role(page, pyatspi.ROLE_DOCUMENT_WEB)
    if document is None or not wait_until(lambda: SAMPLE in document_text(document).replace("\xa0", " "), 30):
        fault("the preview's document text does not hold the sample: "
              + repr(document_text(document)[:200] if document is not None else "no document"))
    else:
        report.append(f"preview, read through the tree: {document_text(document).strip()!r}")
        if not wait_until(lambda: document.name, 10):
            fault("the preview's document has no name")
        report.append(f"preview's document: {document.getRoleName()} {document.name!r}")


subject_process = Subject()
try:
    main(subject_process)
except BaseException as error:
    fault(f"the walk stopped: {error!r}")
    raise
finally:
    subject_process.process.kill()
    subject_process.process.wait()
    output = "\n".join(report + ([f"{len(faults)} fault(s)"] if faults else ["no faults"])) + "\n"
    sys.stdout.write(output)
    if report_file:
        with open(report_file, "w", encoding="utf-8") as f:
            f.write(output)
sys.exit(1 if faults else 0)
