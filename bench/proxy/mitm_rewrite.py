# mitmproxy addon of bench/proxy/run.sh: the same rewrite as the vantwire page handler.
SCRIPT = b'<script src="/qv.js"></script>'


def response(flow):
    if not flow.response.headers.get("content-type", "").startswith("text/html"):
        return
    body = flow.response.get_content()
    body = body.replace(b"</HEAD>", SCRIPT + b"</HEAD>", 1).replace(b"QV_MARKER_TEXT", b"Quovant")
    flow.response.set_content(body)
