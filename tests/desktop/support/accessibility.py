# Prints, as JSON, what a screen reader would find on the screen: native menus and the web view's page alike.
import json

import pyatspi


def visit(element):
    states = element.getState()
    if states.contains(pyatspi.STATE_SHOWING):
        box = element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        has_text = "Text" in pyatspi.listInterfaces(element)
        yield {
            "role": element.getRoleName(),
            "name": element.name or "",
            "text": element.queryText().getText(0, -1) if has_text else "",
            "enabled": states.contains(pyatspi.STATE_SENSITIVE),
            "checked": states.contains(pyatspi.STATE_CHECKED),
            "x": box.x + box.width / 2,
            "y": box.y + box.height / 2,
        }
    for child in filter(None, element):
        yield from visit(child)


programs = filter(None, pyatspi.Registry.getDesktop(0))
print(json.dumps([found for program in programs for window in program for found in visit(window)]))
