#!/usr/bin/python3
"""Reads the accessible tree of the application with process id PID from the desktop's accessibility bus,
as a screen reader reads it, and prints it as JSON: for each node its role, name, description, text (when
it has a text interface), states and children, in the order the bus gives them. Prints nothing while the
application is not on the bus."""
import json
import sys

import pyatspi
from gi.repository import Atspi


def read(node, depth=0):
    entry = {
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "states": sorted(pyatspi.stateToString(state) for state in node.getState().getStates()),
    }
    try:
        text = node.queryText()
        entry["text"] = text.getText(0, -1)
    except NotImplementedError:
        pass
    if depth < 200:
        entry["children"] = [read(child, depth + 1) for child in node if child is not None]
    return entry


def main():
    pid = int(sys.argv[1])
    Atspi.set_timeout(10000, 30000)
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is not None and application.get_process_id() == pid:
            print(json.dumps(read(application)))
            return


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # a node that went away while it was read: the caller asks again
        print(error, file=sys.stderr)
        sys.exit(1)
