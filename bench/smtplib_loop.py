"""The reference for the mail benchmark: a plain smtplib loop sending COUNT messages of the same
shape (HTML body, one connection each) to 127.0.0.1:PORT. Prints the seconds it took."""
import smtplib
import sys
import time
from email.message import EmailMessage

port, count = int(sys.argv[1]), int(sys.argv[2])
body = sys.argv[3]
start = time.perf_counter()
for i in range(count):
    msg = EmailMessage()
    msg["From"] = '"Paroisse" <paroisse@example.org>'
    msg["To"] = "m%d@example.org" % i
    msg["Subject"] = "Kermesse"
    msg.set_content(body, subtype="html", charset="utf-8", cte="base64")
    with smtplib.SMTP("127.0.0.1", port) as s:
        s.sendmail("paroisse@example.org", ["m%d@example.org" % i], msg.as_bytes())
print(time.perf_counter() - start)
