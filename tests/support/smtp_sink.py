#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A local SMTP server for the mail tests.

Listens on a free port of 127.0.0.1, prints the port on the first line of its output and keeps every
message it receives as OUTDIR/mail-N.json: the envelope, the decoded headers, the text body and every
attachment (base64), as Python's own mail parser reads them.

  smtp_sink.py OUTDIR [--tls CERT KEY] [--reject SUFFIX]

--tls offers STARTTLS with the given certificate; --reject refuses recipients ending in SUFFIX.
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
import stat
import sys

from aiosmtpd.smtp import SMTP


class Sink:
    def __init__(self, outdir, reject):
        self.outdir = outdir
        self.reject = reject
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.reject and address.endswith(self.reject):
            return "550 5.1.1 <%s>: Recipient address rejected: no such mailbox here" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        body = None
        attachments = []
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                attachments.append({
                    "filename": part.get_filename(),
                    "content_type": part.get_content_type(),
                    "data": base64.b64encode(part.get_payload(decode=True)).decode("ascii"),
                })
            elif body is None and part.get_content_type() == "text/plain":
                body = part.get_content()
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "content_type": message.get_content_type(),
            "headers": {name: str(message[name]) for name in
                        ("From", "To", "Cc", "Subject", "Date", "Message-ID", "MIME-Version") if name in message},
            "body": body,
            "attachments": attachments,
            "defects": [type(d).__name__ for part in message.walk() for d in part.defects],
        }
        self.count += 1
        path = os.path.join(self.outdir, "mail-%d.json" % self.count)
        with open(path + ".part", "w", encoding="utf-8") as out:
            json.dump(record, out)
        os.replace(path + ".part", path)
        return "250 2.0.0 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--reject")
    args = parser.parse_args()

    context = None
    if args.tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(*args.tls)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    sink = Sink(args.outdir, args.reject)
    loop = asyncio.new_event_loop()
    loop.run_until_complete(loop.create_server(
        lambda: SMTP(sink, hostname="sink.example.org", tls_context=context, require_starttls=False),
        sock=listener))
    print(listener.getsockname()[1], flush=True)
    # A test holds our input pipe open; when it ends, even by a crash, so do we.
    if stat.S_ISFIFO(os.fstat(sys.stdin.fileno()).st_mode):
        loop.add_reader(sys.stdin.fileno(), lambda: os.read(sys.stdin.fileno(), 4096) or loop.stop())
    loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
