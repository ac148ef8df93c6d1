#!/usr/bin/env bash
# Writes again, with the tools themselves, the point tables beside this script that the file
# commands' test loads. Not run by the tests: it needs Debian's python3-pandas, python3-numpy,
# r-base-core and gnumeric, and makes a French locale of its own for the spreadsheet.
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
            write.csv2(d, "r_write_csv2.csv")'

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
