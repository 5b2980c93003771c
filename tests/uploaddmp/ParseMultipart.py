"""Reads one recorded upload the way a standard mail/form library does.

Input file: the request's Content-Type header line, a blank line, then the body bytes.
Prints JSON: the boundary, any parser defects, and per part its form name, file name,
transfer encoding and payload (Base64).
"""
import base64
import email.parser
import email.policy
import json
import sys

# parsebytes, not parse: parse reads through a text wrapper that turns CR LF into LF.
with open(sys.argv[1], "rb") as f:
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(f.read())

parts = []
for part in message.iter_parts():
    parts.append({
        "name": part.get_param("name", header="content-disposition"),
        "filename": part.get_filename(),
        "encoding": part.get("Content-Transfer-Encoding"),
        "payload": base64.b64encode(part.get_payload(decode=True)).decode("ascii"),
    })
print(json.dumps({
    "multipart": message.is_multipart(),
    "boundary": message.get_boundary(),
    "defects": [type(d).__name__ for d in message.defects]
               + [type(d).__name__ for p in message.iter_parts() for d in p.defects],
    "parts": parts,
}))
