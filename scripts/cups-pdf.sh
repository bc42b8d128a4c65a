#!/usr/bin/env bash
# Sets up the CUPS-PDF virtual printer the printing test prints to, and prints (for the caller
# to export) the queue name and the folder its PDF files land in:
#   ORVAN_CUPS_QUEUE=OrvanPDF
#   ORVAN_CUPS_OUTPUT=/var/spool/cups-pdf/orvan
# Idempotent: cupsd is started only when it does not answer, the queue is added only once.
# Without CUPS (a developer machine without root) it prints nothing and the test is skipped.
set -uo pipefail

queue=OrvanPDF
output=/var/spool/cups-pdf/orvan
conf=/etc/cups/cups-pdf.conf

command -v cupsd >/dev/null && command -v lpadmin >/dev/null || exit 0
[ -f "$conf" ] || exit 0
report() {
    echo "ORVAN_CUPS_QUEUE=$queue"
    echo "ORVAN_CUPS_OUTPUT=$output"
}
# Only root sets CUPS up; anyone else uses the queue when root made it before.
if [ "$(id -u)" != 0 ]; then
    lpstat -p "$queue" >/dev/null 2>&1 && grep -q "^Out $output\$" "$conf" && report
    exit 0
fi

# Every job's file lands in one known folder, whoever prints it.
if ! grep -q "^Out $output\$" "$conf"; then
    sed -i "s|^Out .*|Out $output|" "$conf"
    grep -q "^Out $output\$" "$conf" || echo "Out $output" >> "$conf"
fi
mkdir -p "$output"
chmod 1777 "$output"

# cups-pdf reads its settings for each job, so a running cupsd needs no restart.
lpstat -r 2>/dev/null | grep -q 'is running' || cupsd || exit 0
for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.2
done
lpstat -r 2>/dev/null | grep -q 'is running' || exit 0

if ! lpstat -p "$queue" >/dev/null 2>&1; then
    lpadmin -p "$queue" -E -v cups-pdf:/ -m CUPS-PDF_opt.ppd 2>/dev/null \
        || lpadmin -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
        || exit 0
fi
# Poppler's cairo converter keeps the text of Qt's PDF readable through the PostScript step of
# cups-pdf (the default one loses the characters behind the glyphs).
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo 2>/dev/null || true
cupsenable "$queue" 2>/dev/null || true
cupsaccept "$queue" 2>/dev/null || true

report
