# Prints, as JSON, what a screen reader would find in the windows of one role: native menus and web pages alike.
import json
import sys

import pyatspi


def visit(element):
    role, states = element.getRoleName(), element.getState()
    if states.contains(pyatspi.STATE_SHOWING):
        box = element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        has_text = "Text" in pyatspi.listInterfaces(element)
        yield {
            "role": role,
            "name": element.name or "",
            "text": element.queryText().getText(0, -1) if has_text else "",
            "enabled": states.contains(pyatspi.STATE_SENSITIVE),
            "checked": states.contains(pyatspi.STATE_CHECKED),
            "x": box.x + box.width / 2,
            "y": box.y + box.height / 2,
        }
    # The options of a closed list count as showing, and there can be hundreds.
    if role != "combo box":
        for child in filter(None, element):
            yield from visit(child)


programs = filter(None, pyatspi.Registry.getDesktop(0))
windows = [window for program in programs for window in program if window.getRoleName() == sys.argv[1]]
print(json.dumps([found for window in windows for found in visit(window)]))
