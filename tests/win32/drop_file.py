#!/usr/bin/python3
"""Drops a file onto an X window as a file manager does, by the XDND protocol: what a user's
drag from the desktop hands a program under wine, which gives it to the window as WM_DROPFILES.

Usage: drop_file.py WINDOW X Y FILE
WINDOW is the X window's id, X and Y the drop point in the window, FILE the file's path.
Exits 0 once the target has taken the drop and said it is finished, 1 when it refused it or
did not answer within ten seconds.
"""
import os
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display, protocol

XDND_VERSION = 5
TIMEOUT_SECONDS = 10


def say(text):
    print(f"drop_file: {text}", file=sys.stderr)


class Drop:
    def __init__(self, window_id, x, y, path):
        self.display = display.Display()
        self.screen = self.display.screen()
        self.atom = lambda name: self.display.intern_atom(name)
        window = self.display.create_resource_object("window", window_id)
        self.target = self.aware_window(window)
        self.source = self.screen.root.create_window(0, 0, 1, 1, 0, self.screen.root_depth)
        self.uri_list = (("file://" + urllib.parse.quote(os.path.abspath(path))) + "\r\n").encode()
        # The root's origin in the window's coordinates: the drop point on the screen follows.
        origin = window.translate_coords(self.screen.root, 0, 0)
        self.root_x, self.root_y = x - origin.x, y - origin.y

    def aware_window(self, window):
        """The window itself or its nearest ancestor that says it takes drops (XdndAware)."""
        aware = self.atom("XdndAware")
        while window.id != self.display.screen().root.id:
            if window.get_full_property(aware, X.AnyPropertyType):
                return window
            window = window.query_tree().parent
        raise SystemExit(say("the window and its parents take no drops (no XdndAware)") or 1)

    def send(self, name, data):
        event = protocol.event.ClientMessage(window=self.target, client_type=self.atom(name),
                                             data=(32, [self.source.id] + data))
        self.target.send_event(event, X.NoEventMask)
        self.display.flush()

    def answer_request(self, request):
        """Hands the file's URI to the target that asks for the dragged data."""
        prop = request.property or request.target
        if request.target == self.atom("text/uri-list"):
            request.requestor.change_property(prop, request.target, 8, self.uri_list)
        else:
            prop = X.NONE
        notify = protocol.event.SelectionNotify(time=request.time, requestor=request.requestor,
                                                selection=request.selection,
                                                target=request.target, property=prop)
        request.requestor.send_event(notify, X.NoEventMask)
        self.display.flush()

    def wait_for(self, name):
        """Answers data requests until the target sends the client message `name`."""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while time.monotonic() < deadline:
            if not self.display.pending_events():
                time.sleep(0.02)
                continue
            event = self.display.next_event()
            if event.type == X.SelectionRequest:
                self.answer_request(event)
            elif event.type == X.ClientMessage and event.client_type == self.atom(name):
                return event
        raise SystemExit(say(f"no {name} from the target within {TIMEOUT_SECONDS} s") or 1)

    def run(self):
        self.source.set_selection_owner(self.atom("XdndSelection"), X.CurrentTime)
        self.send("XdndEnter", [XDND_VERSION << 24, self.atom("text/uri-list"), 0, 0])
        self.send("XdndPosition", [0, (self.root_x << 16) | self.root_y, X.CurrentTime,
                                   self.atom("XdndActionCopy")])
        status = self.wait_for("XdndStatus")
        if not status.data[1][1] & 1:
            self.send("XdndLeave", [0, 0, 0, 0])
            raise SystemExit(say("the target refused the drop") or 1)
        self.send("XdndDrop", [0, X.CurrentTime, 0, 0])
        self.wait_for("XdndFinished")


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    window_id = int(sys.argv[1], 0)
    Drop(window_id, int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]).run()


if __name__ == "__main__":
    main()
