#!/usr/bin/python3
"""Stands in for a local model runner: `ollama serve`, `llama-server` or `mlx_lm.server`, chosen by the
name it is started under. It speaks the parts of their HTTP APIs the application uses.

FAKE_RUNNER_MODE:  ready (default) | ready-after:<seconds> | exit:<message> | unready | linger
                   (linger: ready, and ignores the request to end; the MLX server listens only once ready)
FAKE_RUNNER_RECORD: a file that gets one JSON line per start: {"name", "args", "pid"}
FAKE_OLLAMA_STATE:  a JSON file holding Ollama's installed models ({"models": [...]}); pulls add, deletes remove;
                    a model whose "capabilities" hold "image" answers a prompt with a picture
"""
import json
import os
import signal
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

NAME = os.path.basename(sys.argv[0])
ARGS = sys.argv[1:]
MODE = os.environ.get("FAKE_RUNNER_MODE", "ready")
STARTED = time.monotonic()


def option(flag, default=None):
    return ARGS[ARGS.index(flag) + 1] if flag in ARGS and ARGS.index(flag) + 1 < len(ARGS) else default


def is_ready():
    if MODE == "unready":
        return False
    if MODE.startswith("ready-after:"):
        return time.monotonic() - STARTED >= float(MODE.split(":", 1)[1])
    return True


def ollama_state():
    path = os.environ.get("FAKE_OLLAMA_STATE")
    if not path or not os.path.exists(path):
        return {"models": []}
    with open(path) as f:
        return json.load(f)


def save_ollama_state(state):
    path = os.environ.get("FAKE_OLLAMA_STATE")
    if path:
        with open(path + ".tmp", "w") as f:
            json.dump(state, f)
        os.replace(path + ".tmp", path)


def requested_model(request):
    """Ollama takes the model of a pull or deletion as "model" or, in its older form, as "name"."""
    return request.get("model") or request.get("name") or ""


# What an image model of Ollama answers a prompt with: a picture of one pixel, as PNG in base64.
PICTURE = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return json.loads(self.rfile.read(length) or b"{}")

    def answer(self, status, payload, content_type="application/json"):
        data = payload if isinstance(payload, bytes) else json.dumps(payload).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def stream(self, lines, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for line in lines:
            data = line.encode()
            self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
            self.wfile.flush()
        self.wfile.write(b"0\r\n\r\n")

    def chat(self):
        request = self.body()
        words = ["Hello", " from ", request.get("model", "")]
        events = ["data: " + json.dumps({"choices": [{"delta": {"content": w}}]}) + "\n\n" for w in words]
        self.stream(events + ["data: [DONE]\n\n"], "text/event-stream")

    def do_GET(self):
        if NAME == "ollama":
            if self.path == "/api/version":
                return self.answer(200, {"version": "0.0.0-fake"})
            if self.path == "/api/tags":
                return self.answer(200, ollama_state())
            if self.path == "/api/ps":
                return self.answer(200, {"models": []})
        elif NAME == "llama-server" and self.path == "/health":
            return self.answer(200, {"status": "ok"}) if is_ready() else self.answer(503, {"error": "loading"})
        elif NAME == "mlx_lm.server" and self.path == "/v1/models":
            # What it finds in its download cache, under its own names: not necessarily the model it serves.
            return self.answer(200, {"object": "list", "data": [{"id": "mlx-community/cached-model", "object": "model"}]})
        self.answer(404, {"error": "not found"})

    def do_POST(self):
        if self.path == "/v1/chat/completions":
            return self.chat()
        if NAME == "ollama" and self.path == "/api/pull":
            name = requested_model(self.body())
            if name.startswith("missing"):
                return self.stream([json.dumps({"error": "pull model manifest: file does not exist"}) + "\n"],
                                   "application/x-ndjson")
            state = ollama_state()
            state["models"] = [m for m in state["models"] if m["name"] != name] + [{"name": name, "size": 1000}]
            save_ollama_state(state)
            lines = [{"status": "pulling manifest"},
                     {"status": "pulling abc", "completed": 50, "total": 200},
                     {"status": "pulling abc", "completed": 200, "total": 200},
                     {"status": "verifying sha256 digest"}, {"status": "success"}]
            return self.stream([json.dumps(line) + "\n" for line in lines], "application/x-ndjson")
        if NAME == "ollama" and self.path == "/api/generate":
            request = self.body()
            model = next((m for m in ollama_state()["models"] if m["name"] == request.get("model")), {})
            if request.get("prompt") and "image" in model.get("capabilities", []):
                return self.answer(200, {"model": model["name"], "created_at": "2026-01-01T00:00:00Z",
                                         "image": PICTURE, "done": True, "done_reason": "stop"})
            return self.answer(200, {"done": True})
        self.answer(404, {"error": "not found"})

    def do_DELETE(self):
        if NAME == "ollama" and self.path == "/api/delete":
            name = requested_model(self.body())
            state = ollama_state()
            kept = [m for m in state["models"] if m["name"] != name]
            if len(kept) == len(state["models"]):
                return self.answer(404, {"error": "model '%s' not found" % name})
            state["models"] = kept
            save_ollama_state(state)
            return self.answer(200, {})
        self.answer(404, {"error": "not found"})


def main():
    record = os.environ.get("FAKE_RUNNER_RECORD")
    if record:
        with open(record, "a") as f:
            f.write(json.dumps({"name": NAME, "args": ARGS, "pid": os.getpid()}) + "\n")
    if MODE.startswith("exit:"):
        print(MODE.split(":", 1)[1], flush=True)
        sys.exit(1)
    if MODE == "linger":
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
    if NAME == "mlx_lm.server":
        # It loads the model before it listens: until then nothing answers on its port.
        while not is_ready():
            time.sleep(0.05)
    port = int(option("--port") or os.environ.get("OVRI_OLLAMA_PORT") or 11434)
    server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print("%s listening on 127.0.0.1:%d" % (NAME, port), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
