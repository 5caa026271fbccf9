#!/usr/bin/python3
"""The calculator's window read through the accessibility bus (AT-SPI), as a screen reader reads
it: the role of each kind of control, the checked state of the option buttons and the frame
they belong to, and a press on an option as a screen reader does it.

Run by accessibility_bus.sh while the calculator runs on the session it has set up. Prints what
it read; exits 1 at the first wrong answer, or when the window does not appear in time.
"""
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CAPTION = "Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz"
DEADLINE_S = 60  # generous: the tests run beside fuzzers on a loaded machine

# The option buttons of the calculator window, by caption.
OPTIONS = {
    "3 - Phase", "1 - Phase", "1.0", "0.9", "0.8", "XLPE or standard PVC insulation",
    "Thin PVC insulation, Nylon Jacket", "Copper", "Aluminum", "75°C (167°F)", "90°C (194°F)",
    "Magnetic", "Non-Magnetic", "1", "2", "3", "4", "5", "6",
}
# One control of each other kind: its accessible name, the name of its parent, and the role a
# screen reader hears.
KINDS = [
    ("check box", "Prompt for feeder name", "Prompt for feeder name", "check box"),
    ("push button", "About", CAPTION, "push button"),
    ("text box", "Voltage (U) (Phase to Phase)", "Voltage (U) (Phase to Phase)", "text"),
    ("list", "Motor Input", "Motor Input", "combo box"),
    ("label", "V", "Voltage (U) (Phase to Phase)", "label"),
    ("frame", "Wire Material", CAPTION, "panel"),
]


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def wait_for(what, probe):
    """The first true answer of probe(), asked every 0.1 s until the deadline."""
    deadline = time.monotonic() + DEADLINE_S
    while True:
        try:
            answer = probe()
        except GLib.Error:  # an object went away while it was read; ask again
            answer = None
        if answer:
            return answer
        if time.monotonic() > deadline:
            fail(what)
        time.sleep(0.1)


def calculator_window():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name() != "Kestrane":
            continue
        app.set_cache_mask(Atspi.Cache.NONE)  # states read as they are now
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None and window.get_name() == CAPTION and window.get_child_count() > 0:
                return window
    return None


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child
            yield from descendants(child)


def checked(node):
    return node.get_state_set().contains(Atspi.StateType.CHECKED)


def press(node):
    """A screen reader's press: the control's action named Press."""
    with warnings.catch_warnings():
        # The only call that gives an action's name unlocalised is marked deprecated.
        warnings.simplefilter("ignore", DeprecationWarning)
        names = [Atspi.Action.get_action_name(node, i)
                 for i in range(Atspi.Action.get_n_actions(node))]
    if "Press" not in names:
        fail(f'"{node.get_name()}" has no press action, only {names}')
    Atspi.Action.do_action(node, names.index("Press"))


def main():
    window = wait_for(f'no window "{CAPTION}" on the accessibility bus within {DEADLINE_S} s',
                      calculator_window)
    # The controls are created together, before the window shows.
    def controls():
        found = list(descendants(window))
        return found if any(node.get_name() == "Copper" for node in found) else None

    nodes = wait_for("the window's controls did not appear", controls)
    roles = {}
    for node in nodes:
        roles.setdefault((node.get_name(), node.get_parent().get_name()), []).append(node)

    # Every option button is a radio button; the only check box is the check box.
    options = [node for node in nodes if node.get_name() in OPTIONS
               and node.get_role_name() in ("radio button", "check box", "toggle button")]
    heard = sorted({node.get_role_name() for node in options})
    print(f"option buttons: {len(options)}, heard as {', '.join(heard)}")
    if len(options) != len(OPTIONS) or heard != ["radio button"]:
        fail(f"the {len(OPTIONS)} option buttons are heard as {heard}, not as radio buttons")
    check_boxes = [node.get_name() for node in nodes if node.get_role_name() == "check box"]
    if check_boxes != ["Prompt for feeder name"]:
        fail(f"the check boxes are {check_boxes}")

    # Each kind of control by its role.
    for kind, name, parent, role in KINDS:
        found = [node.get_role_name() for node in roles.get((name, parent), [])]
        print(f'{kind} "{name}": {" / ".join(found) or "missing"}')
        if role not in found:
            fail(f'the {kind} "{name}" in "{parent}" is not heard as a {role}')

    # The options of a frame: radio buttons whose parent is the frame, the selected one checked.
    def option(name):
        found = roles.get((name, "Wire Material"), [])
        if not found:
            fail(f'no option "{name}" in the frame "Wire Material"')
        return found[0]

    copper = option("Copper")
    aluminium = option("Aluminum")
    frame = copper.get_parent()
    print(f'option "Copper": {copper.get_role_name()}, checked {checked(copper)}, '
          f'in {frame.get_role_name()} "{frame.get_name()}", described as '
          f'"{copper.get_description()}"')
    if frame.get_role_name() != "panel" or copper.get_description() != "Wire Material":
        fail("Copper is not a member of the frame Wire Material")
    if not checked(copper) or checked(aluminium):
        fail(f"Copper checked {checked(copper)}, Aluminum checked {checked(aluminium)}: "
             "the calculator starts on copper")

    # A press on Aluminum selects it, and the calculator clears Copper.
    press(aluminium)
    wait_for("after a press on Aluminum, Aluminum is not the only checked option",
             lambda: checked(aluminium) and not checked(copper))
    print(f'press on "Aluminum": Aluminum checked {checked(aluminium)}, '
          f"Copper checked {checked(copper)}")


if __name__ == "__main__":
    main()
