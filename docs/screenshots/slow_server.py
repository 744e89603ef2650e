"""Serves a folder on 127.0.0.1 slowly enough to photograph Torvane at work: listing pages wait
a moment and files trickle out, so a refresh and a download batch last a few seconds.

    python3 slow_server.py FOLDER PORT
"""
import functools
import http.server
import sys
import time


class SlowHandler(http.server.SimpleHTTPRequestHandler):
    def list_directory(self, path):
        time.sleep(0.4)
        return super().list_directory(path)

    def copyfile(self, source, outputfile):
        while chunk := source.read(512):
            outputfile.write(chunk)
            outputfile.flush()
            time.sleep(0.12)

    def log_message(self, *args):
        pass


folder, port = sys.argv[1], int(sys.argv[2])
handler = functools.partial(SlowHandler, directory=folder)
http.server.ThreadingHTTPServer(("127.0.0.1", port), handler).serve_forever()
