"""A mail server on 127.0.0.1 for the sending tests, run with Debian's python3-aiosmtpd.

Prints its port, then serves until its standard input closes. Each message received is written
to FOLDER/NNN.json: the envelope, and the message as Python's own parser reads it back.
Recipients named "busy..." get a 451 reply (each try counted in FOLDER/busy.count),
"refused..." a 550.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import socket
import ssl
import sys
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("busy"):
            path = os.path.join(self.folder, "busy.count")
            tries = int(open(path).read()) if os.path.exists(path) else 0
            with open(path, "w") as f:
                f.write(str(tries + 1))
            return "451 4.3.0 Try again later"
        if address.startswith("refused"):
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        parts = []
        for part in message.walk():
            if part.is_multipart():
                continue
            parts.append({
                "type": part.get_content_type(),
                "charset": part.get_content_charset(),
                "filename": part.get_filename(),
                "data": base64.b64encode(part.get_payload(decode=True)).decode(),
            })
        record = {
            "from": envelope.mail_from,
            "rcpt": envelope.rcpt_tos,
            "tls": session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None,
            "login": session.auth_data.decode() if isinstance(session.auth_data, bytes) else None,
            "headers": {k: str(v) for k, v in message.items()},
            "header_names": list(message.keys()),
            "parts": parts,
        }
        self.count += 1
        path = os.path.join(self.folder, "%03d.json" % self.count)
        with open(path + ".tmp", "w") as f:
            json.dump(record, f)
        os.rename(path + ".tmp", path)
        return "250 Message accepted"


def main():
    warnings.simplefilter("ignore")
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--implicit", action="store_true")
    parser.add_argument("--login", help="account:password")
    args = parser.parse_args()

    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]

    kwargs = {}
    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    if context and args.implicit:
        kwargs["ssl_context"] = context
    elif context:
        kwargs["tls_context"] = context
        kwargs["require_starttls"] = True
    if args.login:
        account, password = args.login.split(":", 1)

        def authenticator(server, session, envelope, mechanism, data):
            ok = isinstance(data, LoginPassword) and data.login.decode() == account \
                and data.password.decode() == password
            return AuthResult(success=ok, handled=False, auth_data=data.login if ok else None)

        kwargs["authenticator"] = authenticator
        kwargs["auth_required"] = True
        # The server knows only STARTTLS as encryption; with TLS from the start it is all encrypted.
        kwargs["auth_require_tls"] = not args.implicit

    controller = Controller(Handler(args.folder), hostname="127.0.0.1", port=port,
                            server_hostname="localhost", **kwargs)
    controller.start()
    print(port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
