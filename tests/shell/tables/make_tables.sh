#!/usr/bin/env bash
# Writes again, with the tools themselves, the point tables beside this script that the file
# commands' test loads. Not run by the tests: it needs Debian's python3-pandas, python3-numpy,
# r-base-core, libreoffice-calc-nogui and gnumeric, and makes a French locale of its own for the
# spreadsheet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$here"

# The same five points everywhere; pandas and numpy add a third column (the errors).
/usr/bin/python3 - <<'PY'
import numpy as np
import pandas as pd
x = np.array([0.0, 0.5, 1.0, 1.5, 2.0])
y = np.array([6.015, 4.25, 3.0125, -0.000123456789, 1234.5])
s = np.array([0.1, 0.1, 0.05, 0.05, 0.2])
frame = pd.DataFrame({"x": x, "y": y, "s": s})
frame.to_csv("pandas_index.csv")
frame.to_csv("pandas_no_index.csv", index=False)
np.savetxt("numpy_comma.csv", np.column_stack((x, y)), delimiter=",", header="x,y")
np.savetxt("numpy_blanks.txt", np.column_stack((x, y, s)))
PY
Rscript -e 'd <- data.frame(x = c(0, 0.5, 1, 1.5, 2),
                            y = c(6.015, 4.25, 3.0125, -0.000123456789, 1234.5))
            write.csv(d, "r_write_csv.csv")
            write.csv2(d, "r_write_csv2.csv")
            write.table(d, "r_write_table.txt")
            write.table(d, "r_write_table_tab.txt", sep = "\t")
            write.table(d, "r_write_table_semicolon.txt", sep = ";", dec = ",")
            write.table(d, "r_write_table_no_header.txt", col.names = FALSE)'

# Sheets saved as CSV as shown, in French then in English. One shows digit groups in both columns
# (#,##0.00), over other points large enough to have them: x = 0, 0.5, 1, 1.5, 2 and
# y = 6015.25, 4250, 30125.5, -1234567.75, 1234.5. The other shows x with one decimal (0.0) beside
# counts in digit groups (#,##0): y = 1234, 12000, 401, 250000, 7.
sheet() { # language country x-format y-format x:y...; a format is decimals:grouping, as 2:true
  local cell='<table:table-cell office:value-type="float" office:value="%s"/>'
  local styles='' columns='' rows='' format x_y i=0
  for format in "$3" "$4"; do
    i=$((i + 1))
    styles+="<number:number-style style:name=\"N$i\" number:language=\"$1\" number:country=\"$2\">
<number:number number:decimal-places=\"${format%%:*}\" number:min-decimal-places=\"${format%%:*}\"
 number:min-integer-digits=\"1\" number:grouping=\"${format#*:}\"/></number:number-style>
<style:style style:name=\"ce$i\" style:family=\"table-cell\" style:data-style-name=\"N$i\"/>
"
    columns+="<table:table-column table:default-cell-style-name=\"ce$i\"/>"
  done
  for x_y in "${@:5}"; do
    rows+="<table:table-row>$(printf "$cell$cell" "${x_y%%:*}" "${x_y#*:}")</table:table-row>"
  done
  cat <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles><style:default-style style:family="table-cell">
<style:text-properties fo:language="$1" fo:country="$2"/></style:default-style></office:styles>
<office:automatic-styles>
$styles</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="1">
$columns
<table:table-row><table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>y</text:p></table:table-cell></table:table-row>
$rows
</table:table></office:spreadsheet></office:body></office:document>
EOF
}
grouped='0:6015.25 0.5:4250 1:30125.5 1.5:-1234567.75 2:1234.5'
counts='0:1234 0.5:12000 1:401 1.5:250000 2:7'
sheet fr FR 2:true 2:true $grouped >"$work/sheet_grouped_french.fods"
sheet en US 2:true 2:true $grouped >"$work/sheet_grouped_english.fods"
sheet fr FR 1:false 0:true $counts >"$work/sheet_counts_french.fods"
sheet en US 1:false 0:true $counts >"$work/sheet_counts_english.fods"
# Separator (ASCII), quote, UTF-8, first line, no column formats, language, do not quote all
# text, numbers as numbers, contents as shown.
for sheet in grouped_french:59 grouped_english:44 counts_french:59 counts_english:44; do
  soffice -env:UserInstallation="file://$work/profile" --headless --convert-to \
    "csv:Text - txt - csv (StarCalc):${sheet#*:},34,76,1,,0,false,true,true" --outdir . \
    "$work/sheet_${sheet%%:*}.fods"
done

# An instrument's export: title lines, a header and a line of units, semicolons, decimal commas and
# CRLF line ends.
printf '%s\r\n' 'Oscilloscope XY-2000 série 4411' 'Date: 12/12/2026 14:03:22' \
  'Numéro de série;4411' 'Temps;Tension' 's;V' '0;6,015' '0,5;4,25' '1;3,0125' \
  '1,5;-0,000123456789' '2;1234,5' >instrument.txt

# A data logger's export, in Latin-1 with CRLF line ends: key-value titles, the last one over the
# time and two channels.
printf '%s\r\n' 'Enregistreur TH-2 N° 4411' 'Début : 12/03/2025 14:02' 'Voies;2' '0;21,5;45' \
  '60;22,1;44,7' '120;22,7;44,4' | iconv -f UTF-8 -t LATIN1 >logger.txt

# A spreadsheet with a title line, saved as CSV with English settings, then with French ones:
# comma-separated, semicolon-separated, and as tab-separated "Unicode text" (UTF-16).
printf 'Temps (s),Tension (V)\n0,6.015\n0.5,4.25\n1,3.0125\n1.5,-0.000123456789\n2,1234.5\n' \
  >"$work/source.csv"
LC_ALL=C ssconvert "$work/source.csv" "$work/sheet.ods"
LC_ALL=C ssconvert "$work/sheet.ods" spreadsheet_english.csv
localedef -i fr_FR -f UTF-8 "$work/fr_FR.UTF-8"
export LOCPATH=$work LC_ALL=fr_FR.UTF-8
ssconvert "$work/sheet.ods" spreadsheet_french.csv
ssconvert --export-type=Gnumeric_stf:stf_assistant -O 'separator=; locale=fr_FR.UTF-8' \
  "$work/sheet.ods" spreadsheet_french_semicolon.csv
ssconvert --export-type=Gnumeric_stf:stf_assistant \
  -O "separator='	' locale=fr_FR.UTF-8 charset=UTF-16" "$work/sheet.ods" spreadsheet_unicode.txt
