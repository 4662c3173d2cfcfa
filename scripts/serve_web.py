"""Static file server for the web host, bound to the loopback interface only.

Usage: serve_web.py DIR PORT. Prints the page's address once listening (with PORT 0, the port
the system chose), then serves until interrupted. Nothing is cached, so a rebuilt page shows at
the next reload.
"""

import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit() or int(sys.argv[2]) > 65535:
        sys.stderr.write("usage: serve_web.py DIR PORT (0 to 65535)\n")
        return 2
    handler = functools.partial(Handler, directory=sys.argv[1])
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler)
    except OSError as e:
        sys.stderr.write(f"serve-web: cannot listen on 127.0.0.1:{sys.argv[2]}: {e.strerror}\n")
        return 1
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
