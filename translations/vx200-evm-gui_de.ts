<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AllanView</name>
    <message>
        <source>Allan Deviation</source>
        <translation>Allan-Abweichung</translation>
    </message>
    <message>
        <source>Averaging time τ (s)</source>
        <translation>Mittelungszeit τ (s)</translation>
    </message>
    <message>
        <source>Proximity ADEV (counts)</source>
        <translation>ADEV der Nähe (Counts)</translation>
    </message>
    <message>
        <source>Inductance ADEV (nH)</source>
        <translation>ADEV der Induktivität (nH)</translation>
    </message>
    <message numerus="yes">
        <source>Computing the Allan deviation of %n rows...</source>
        <translation>
            <numerusform>Die Allan-Abweichung von %n Zeile wird berechnet...</numerusform>
            <numerusform>Die Allan-Abweichung von %n Zeilen wird berechnet...</numerusform>
        </translation>
    </message>
    <message>
        <source>Save Allan Deviation Data</source>
        <translation>Daten der Allan-Abweichung speichern</translation>
    </message>
    <message>
        <source>The stamps have a gap: computed over the longest run without one, rows %1 to %2.</source>
        <translation>Die Zeitstempel haben eine Lücke: berechnet über den längsten Abschnitt ohne Lücke, Zeilen %1 bis %2.</translation>
    </message>
    <message>
        <source>Slope -1/2: white noise; slope 0 or more: flicker and drift.</source>
        <translation>Steigung -1/2: weißes Rauschen; Steigung 0 oder mehr: Funkelrauschen und Drift.</translation>
    </message>
    <message>
        <source>Too few evenly spaced rows for an Allan deviation.</source>
        <translation>Zu wenige gleichmäßig verteilte Zeilen für eine Allan-Abweichung.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>AnalyzeCommand</name>
    <message>
        <source>analyze takes one LOG.</source>
        <translation>analyze erwartet ein LOG.</translation>
    </message>
    <message>
        <source>--segment takes a power of two from 8 to %1.</source>
        <translation>--segment erwartet eine Zweierpotenz von 8 bis %1.</translation>
    </message>
    <message>
        <source>--device takes one of %1.</source>
        <translation>--device erwartet eines von %1.</translation>
    </message>
    <message>
        <source>%1: line %2 is cut off.</source>
        <translation>%1: Zeile %2 ist abgeschnitten.</translation>
    </message>
    <message>
        <source>%1: line %2 is not a log row: %3.</source>
        <translation>%1: Zeile %2 ist keine Log-Zeile: %3.</translation>
    </message>
    <message>
        <source>%1 holds more rows than can be analysed.</source>
        <translation>%1 enthält mehr Zeilen, als sich auswerten lassen.</translation>
    </message>
    <message>
        <source>%1 is not a data log: %2.</source>
        <translation>%1 ist kein Datenlog: %2.</translation>
    </message>
    <message>
        <source>%1: the stamps have a gap; analysed the longest stretch without one, rows %2 to %3.</source>
        <translation>%1: Die Zeitstempel haben eine Lücke; ausgewertet wurde der längste Abschnitt ohne Lücke, Zeilen %2 bis %3.</translation>
    </message>
    <message>
        <source>%1 rows at %2 Hz</source>
        <translation>%1 Zeilen mit %2 Hz</translation>
    </message>
    <message>
        <source>%1 (%2), %3 rows</source>
        <translation>%1 (%2), %3 Zeilen</translation>
    </message>
    <message>
        <source>  mean %1  std %2  peak-to-peak %3</source>
        <translation>  Mittelwert %1  Standardabweichung %2  Spitze-Spitze %3</translation>
    </message>
    <message>
        <source>  effective resolution %1 bits  noise-free resolution %2 bits</source>
        <translation>  effektive Auflösung %1 Bit  rauschfreie Auflösung %2 Bit</translation>
    </message>
    <message>
        <source>  no spectrum: fewer rows than one segment of %1</source>
        <translation>  kein Spektrum: weniger Zeilen als ein Segment von %1</translation>
    </message>
    <message>
        <source>  noise density %1 %2/sqrt(Hz)</source>
        <translation>  Rauschdichte %1 %2/sqrt(Hz)</translation>
    </message>
    <message>
        <source>  peak %1 Hz  amplitude %2</source>
        <translation>  Spitze %1 Hz  Amplitude %2</translation>
    </message>
    <message>
        <source>  adev tau %1 s  %2 +- %3</source>
        <translation>  ADEV tau %1 s  %2 +- %3</translation>
    </message>
</context>
<context>
    <name>BoardCommands</name>
    <message>
        <source>%1  %2  firmware %3  serial %4%5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (invalid)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n board(s) waiting in the bootstrap loader</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No board found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No board with serial number %1 found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChartColumn</name>
    <message>
        <source>Right-click to toggle between sample point, average, min, and max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard deviation and peak-to-peak of the samples in the chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Std Dev: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pk-Pk: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChartExport</name>
    <message>
        <source>Save Plot Data</source>
        <translation>Plotdaten speichern</translation>
    </message>
    <message>
        <source>Comma Separated File (*.csv);;All files(*.*)</source>
        <translation>CSV-Datei (*.csv);;Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>Comma Separated File (*.csv)</source>
        <translation>CSV-Datei (*.csv)</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>Export Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG Image (*.png);;SVG Image (*.svg);;PDF Document (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG Image (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no suffix: name the file .png, .svg or .pdf.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written as .%2: images are written as PNG, SVG or PDF; name the file .png, .svg or .pdf.</source>
        <translation>%1 kann nicht als .%2 geschrieben werden: Bilder werden als PNG, SVG oder PDF geschrieben; die Datei .png, .svg oder .pdf nennen.</translation>
    </message>
</context>
<context>
    <name>ChartImage</name>
    <message>
        <source>the chart could not be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>images are written as PNG, SVG or PDF only</source>
        <translation>Bilder werden nur als PNG, SVG oder PDF geschrieben</translation>
    </message>
</context>
<context>
    <name>ChartKind</name>
    <message>
        <source>Samples</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Proximity Data</source>
        <translation>Näherungsdaten</translation>
    </message>
    <message>
        <source>Proximity Data (Raw)</source>
        <translation>Näherungsdaten (roh)</translation>
    </message>
    <message>
        <source>Inductance</source>
        <translation>Induktivität</translation>
    </message>
    <message>
        <source>Inductance (uH)</source>
        <translation>Induktivität (uH)</translation>
    </message>
    <message>
        <source>Frequency Count</source>
        <translation>Frequenzzählwert</translation>
    </message>
    <message>
        <source>Frequency Count (RAW)</source>
        <translation>Frequenzzählwert (roh)</translation>
    </message>
</context>
<context>
    <name>ChartMenu</name>
    <message>
        <source>&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;Action&lt;/b&gt;&lt;/td&gt;            &lt;td&gt;&lt;b&gt;Mouse&lt;/b&gt;&lt;/td&gt;         &lt;td&gt;&lt;b&gt;Key&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;i&gt;Pan&lt;/i&gt;&lt;/td&gt;               &lt;td&gt;Ctrl+Left-click&lt;/td&gt;      &lt;td&gt; &lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;i&gt;Zoom to Selection&lt;/i&gt;&lt;/td&gt; &lt;td&gt;Left-click&lt;/td&gt;           &lt;td&gt; &lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;i&gt;Horizontal Zoom&lt;/i&gt;&lt;/td&gt;   &lt;td&gt;Mousewheel&lt;/td&gt;           &lt;td&gt; &lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;i&gt;Vertical Zoom&lt;/i&gt;&lt;/td&gt;     &lt;td&gt;Ctrl+Mousewheel&lt;/td&gt;      &lt;td&gt; &lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;i&gt;Reset Zoom&lt;/i&gt;&lt;/td&gt;        &lt;td&gt;Middle-click&lt;/td&gt;         &lt;td&gt;ESC&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Toggle Data Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Data Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Zoom to...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manually Input Zoom Coordinates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Autoscale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autoscale Y Axis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle &amp;Markers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Marker Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Plot Data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Plot Data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export Image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the Chart as a PNG, SVG or PDF File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy &amp;Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the Chart to the Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All Plot Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>How to Zoom and Pan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ursors</source>
        <translation>C&amp;ursor</translation>
    </message>
    <message>
        <source>Two Cursors to Measure Between, on a Frozen or Logged Chart; Drag One by Its Line</source>
        <translation>Zwei Cursor, zwischen denen gemessen wird, auf einem angehaltenen oder aufgezeichneten Diagramm; einen an seiner Linie ziehen</translation>
    </message>
    <message>
        <source>Copy Cursor Rea&amp;douts</source>
        <translation>Cursor-Messwerte &amp;kopieren</translation>
    </message>
    <message>
        <source>Copy the Cursor Readouts to the Clipboard as Text</source>
        <translation>Die Cursor-Messwerte als Text in die Zwischenablage kopieren</translation>
    </message>
</context>
<context>
    <name>ChoiceComboBox</name>
    <message>
        <source>%1 (not in list)</source>
        <translation>%1 (nicht in der Liste)</translation>
    </message>
</context>
<context>
    <name>CliCommandLine</name>
    <message>
        <source>Show the identity of one board.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read registers by name or address (every whole-byte register when none is named).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write registers, by raw value (0x13) or in the configuration panel&apos;s units (Rp_MAX=12.12kOhm), and read them back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read every register and save the register settings file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load a register settings file into the board and read it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stream samples into a CSV data log (or JSON lines) and count what was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash firmware, then restore the serial number, calibrate and save defaults.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How long to stream (default 10).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sampling period in milliseconds, at least 0.02 (default 1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows as csv (the data log&apos;s format) or jsonl (default csv).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor capacitor in pF for the inductance (default: the window program&apos;s setting).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows carry the proximity only, as the log does with the second chart hidden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace a file that exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash the firmware image built into the program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash without asking.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write a new serial number instead of restoring the board&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use a virtual board inside the tool (its options below).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the board on this serial device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the board with this serial number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the result as JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print debug lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Unknown command &quot;%1&quot;; run &quot;vx200-evm --help&quot; for the commands.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: vx200-evm COMMAND [options] [arguments]

Talks to the VX200 EVM board from scripts, test benches and production lines.

Commands:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes one FILE.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flash takes one FILE at most.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes no arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 describes the virtual board: add --simulate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write takes one or more REG=VALUE.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: write takes REG=VALUE.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the boards present, and boards waiting in their bootstrap loader; with --port or --serial only that board (exit status 3 when it is not there).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append the rows to this file instead of writing them to the standard output (which - names too).</source>
        <translation>Die Zeilen an diese Datei anhängen, statt sie auf die Standardausgabe zu schreiben (die auch - bezeichnet).</translation>
    </message>
    <message>
        <source>Print the noise figures of a data log: statistics and resolution, spectrum peaks, Allan deviation.</source>
        <translation>Die Rauschkennwerte eines Datenlogs ausgeben: Statistik und Auflösung, Spitzen im Spektrum, Allan-Abweichung.</translation>
    </message>
    <message>
        <source>Spectrum segment length, a power of two (default 1024).</source>
        <translation>Segmentlänge des Spektrums, eine Zweierpotenz (Vorgabe 1024).</translation>
    </message>
    <message>
        <source>Device kind whose data word sets the full scale (default VX200).</source>
        <translation>Bausteintyp, dessen Datenwort den Vollausschlag bestimmt (Vorgabe VX200).</translation>
    </message>
    <message>
        <source>
Every command takes --json and --verbose; those that talk to a board (all but analyze) also take --simulate (a virtual board), --port PATH and --serial S.
Run &quot;vx200-evm COMMAND --help&quot; for a command&apos;s options.

Exit statuses: 0 done; 1 not confirmed, nothing done; 2 usage error; 3 no board; 4 the board refused, did not answer or read back other values; 5 a file that cannot be read, written or used; 6 samples lost or the board left while streaming; 7 permission denied on the board&apos;s port; 8 the board&apos;s port is in use by another program; 129, 130 or 143 a stream ended by a closed terminal, Ctrl-C or a kill; 141 a stream whose output&apos;s reader has gone.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CliSession</name>
    <message>
        <source>The virtual board could not start: no pseudo-terminal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board on %1 runs firmware %2, older than the supported %3: update it with &quot;vx200-evm flash --builtin&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board on %1 runs firmware %2, newer than the supported %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board on %1 did not complete its identification (firmware version, serial number and device type).</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>No board found; %n board(s) wait in the bootstrap loader: flash with &quot;vx200-evm flash&quot;.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No board found: plug in the board, or run with --simulate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No board with serial number %1 found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board was disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the stored defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board on %1 was refused: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No board on %1: the port is not there.</source>
        <translation>Keine Platine an %1: den Anschluss gibt es nicht.</translation>
    </message>
    <message>
        <source>The board on %1 did not complete its identification.</source>
        <translation>Die Platine an %1 hat ihre Identifizierung nicht abgeschlossen.</translation>
    </message>
    <message>
        <source>the registers</source>
        <translation>die Register</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Evaluation program for the VX200 EVM board.</source>
        <translation>Auswerteprogramm für das VX200-EVM-Board.</translation>
    </message>
    <message>
        <source>Print debug lines (also enabled by QT_LOGGING_RULES).</source>
        <translation>Debug-Zeilen ausgeben (auch über QT_LOGGING_RULES einschaltbar).</translation>
    </message>
    <message>
        <source>Run on a virtual board inside the program.</source>
        <translation>Mit einem virtuellen Board im Programm arbeiten.</translation>
    </message>
    <message>
        <source>Open this serial device without matching the board&apos;s USB identity.</source>
        <translation>Dieses serielle Gerät öffnen, ohne die USB-Kennung des Boards zu prüfen.</translation>
    </message>
    <message>
        <source>Set the password of the test-window account USER in the settings file, read from the terminal without echo (at least 8 characters), and quit.</source>
        <translation>Das Passwort des Testfenster-Kontos USER in der Einstellungsdatei setzen (ohne Echo vom Terminal gelesen, mindestens 8 Zeichen) und beenden.</translation>
    </message>
</context>
<context>
    <name>ConfigField</name>
    <message>
        <source>%1 does not fit %2: its codes are 0 to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a code %2 offers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is outside the limits of %2: %3 to %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a choice of %2; nearest: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a choice of %2; choices: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number; %2 takes %3 to %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has more decimals than %2 takes (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a code of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CsvIo</name>
    <message>
        <source>Empty Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Descriptor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Data in line %1, %2 &quot;%3&quot;: not a byte value (0x00 to 0xFF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Data in line %1: the file ends inside this line, so it is not whole</source>
        <translation>Ungültige Daten in Zeile %1: die Datei endet mitten in dieser Zeile und ist daher nicht vollständig</translation>
    </message>
    <message>
        <source>Invalid Data in line %1: %2 fields where the column line needs %3</source>
        <translation>Ungültige Daten in Zeile %1: %2 Felder, wo die Spaltenzeile %3 verlangt</translation>
    </message>
</context>
<context>
    <name>CursorReadout</name>
    <message>
        <source>samples</source>
        <translation>Abtastwerte</translation>
    </message>
    <message>
        <source>per sample</source>
        <translation>pro Abtastwert</translation>
    </message>
    <message>
        <source>Value at A</source>
        <translation>Wert bei A</translation>
    </message>
    <message>
        <source>Value at B</source>
        <translation>Wert bei B</translation>
    </message>
    <message>
        <source>Samples between</source>
        <translation>Abtastwerte dazwischen</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>Standard deviation</source>
        <translation>Standardabweichung</translation>
    </message>
    <message>
        <source>Peak-to-peak</source>
        <translation>Spitze-Spitze</translation>
    </message>
    <message>
        <source>%1 none</source>
        <translation>%1 keiner</translation>
    </message>
</context>
<context>
    <name>DataTable</name>
    <message>
        <source>Comma Separated File (*.csv);;All files(*.*)</source>
        <translation>CSV-Datei (*.csv);;Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>Comma Separated File (*.csv)</source>
        <translation>CSV-Datei (*.csv)</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
</context>
<context>
    <name>DemoWindow</name>
    <message>
        <source>Proximity: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inductance: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angular Position Sensing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lateral Position Sensing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absolute Sensing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relative Sensing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right-click to Reset Dial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right-click to Calibrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 uH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angular Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lateral Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip: keep the coil down a fixed distance away from the tapered metallic foil.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimum Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum Range</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DepthRow</name>
    <message>
        <source>Samples: </source>
        <translation>Messwerte: </translation>
    </message>
    <message>
        <source>Number of Samples to Plot</source>
        <translation>Anzahl der dargestellten Messwerte</translation>
    </message>
    <message>
        <source>Default Samples: %1</source>
        <translation>Standard-Messwerte: %1</translation>
    </message>
    <message>
        <source>Time in Seconds</source>
        <translation>Zeit in Sekunden</translation>
    </message>
    <message>
        <source>Show the charts&apos; time in seconds of the sampling period instead of in samples</source>
        <translation>Die Zeit der Diagramme in Sekunden der Abtastperiode statt in Messwerten zeigen</translation>
    </message>
</context>
<context>
    <name>DialogHexSpinBox</name>
    <message>
        <source>Write New Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Current Value:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Value:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmiTab</name>
    <message>
        <source>EMI Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportButtons</name>
    <message>
        <source>Save Data...</source>
        <translation>Daten speichern...</translation>
    </message>
    <message>
        <source>Export Image...</source>
        <translation>Bild exportieren...</translation>
    </message>
    <message>
        <source>Copy Numbers</source>
        <translation>Zahlen kopieren</translation>
    </message>
</context>
<context>
    <name>FirmwareHostWindow</name>
    <message>
        <source>Firmware Update</source>
        <translation>Firmware-Aktualisierung</translation>
    </message>
</context>
<context>
    <name>FirmwareLoader</name>
    <message>
        <source>USB device was unplugged!<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mass erase occured!<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password FAILED!<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password Sent Successfully<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending RAM BSL v%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for BSL Close .<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for BSL Close . .<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for BSL Close . . .<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAM BSL Version %1 Incorrect!<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password FAILED after sending RAM BSL!<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to erase reset vector<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another firmware update is running.<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsuccessful in starting the BSL. Restarting. <byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erasing memory segments <byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erasing memory segments Failed <byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending firmware<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Sent<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory verification error<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory successfully verified<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending reset vectors<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset vector sent<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupt reset verification error<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupt reset successfully verified<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resetting the device failed!<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device is still in BSL mode: the new firmware did not start!<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsuccessful opening file. <byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware file is too large (%1 bytes or more). <byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resetting Device...<byte value="xd"/>
Starting application<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareTab</name>
    <message>
        <source>Operation in Progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Loader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open CV-TXT firmware file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash EVM microcontroller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update on Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only Update if Older Than %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Serial Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Write New Serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibrate and Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filename: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Logger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log on Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filename Start: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filename Step: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait for this dialog to close...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No devices in BSL found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 device(s) in BSL found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing Serial...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibrating...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration Passed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration FAILED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valid Serial: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Serial: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update failed: %1</source>
        <translation>Das Update ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The firmware update failed: %1</source>
        <translation>Das Firmware-Update ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The board was not updated. Try again?</source>
        <translation>Die Platine wurde nicht aktualisiert. Noch einmal versuchen?</translation>
    </message>
    <message>
        <source>Update not finished</source>
        <translation>Aktualisierung nicht abgeschlossen</translation>
    </message>
    <message>
        <source>Update Error</source>
        <translation>Aktualisierungsfehler</translation>
    </message>
</context>
<context>
    <name>FirmwareWindow</name>
    <message>
        <source>WARNING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WARNING:  After flashing non-official firmware, this GUI will no longer function!  Please see the User Guide for details.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FlashCommand</name>
    <message>
        <source>Flash %1 into the board? Its firmware is erased first. [y/N] </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flash takes a FILE or --builtin.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The built-in firmware image could not be copied to a temporary file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the built-in firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing flashed: give --yes to flash without being asked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update did not finish: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update failed: %1</source>
        <translation type="unfinished">Das Update ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Flashed %1; serial %2; %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenWindow</name>
    <message>
        <source>%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 (%3)</source>
        <translation type="unfinished">%1 (%2) {1 %2 ?} {3)?}</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read All</source>
        <translation>Alle lesen</translation>
    </message>
    <message>
        <source>Restore from Defaults</source>
        <translation>Standardwerte wiederherstellen</translation>
    </message>
    <message>
        <source>Save Values as Defaults</source>
        <translation>Werte als Standard speichern</translation>
    </message>
    <message>
        <source>Press Enter to Set Value</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistogramView</name>
    <message>
        <source>Histogram</source>
        <translation>Histogramm</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Abtastwerte</translation>
    </message>
    <message>
        <source>Gaussian of the same mean and standard deviation</source>
        <translation>Gauß-Kurve mit demselben Mittelwert und derselben Standardabweichung</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n-bit proximity)</source>
        <translation>
            <numerusform>%1 (Nähe mit %n Bit)</numerusform>
            <numerusform>%1 (Nähe mit %n Bit)</numerusform>
        </translation>
    </message>
    <message>
        <source>The device kind whose data word&apos;s full scale the resolution counts bits of</source>
        <translation>Der Bausteintyp, dessen Datenwort-Vollausschlag die Auflösung in Bit zählt</translation>
    </message>
    <message>
        <source>Save Histogram Data</source>
        <translation>Histogrammdaten speichern</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Figure</source>
        <translation>Kennzahl</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>Standard deviation (σ)</source>
        <translation>Standardabweichung (σ)</translation>
    </message>
    <message>
        <source>Peak-to-peak</source>
        <translation>Spitze-Spitze</translation>
    </message>
    <message>
        <source>Full scale</source>
        <translation>Vollausschlag</translation>
    </message>
    <message>
        <source>Effective resolution</source>
        <translation>Effektive Auflösung</translation>
    </message>
    <message>
        <source>Noise-free resolution</source>
        <translation>Rauschfreie Auflösung</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
</context>
<context>
    <name>ImageSizeDialog</name>
    <message>
        <source>Image Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> px</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JsonIo</name>
    <message>
        <source>Error parsing JSON File: %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Descriptor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; appears twice in one object (line %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkRegisters</name>
    <message>
        <source>Cannot initialize resource %1 :
%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (it reported an error)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the serial number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the stored defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the clock output setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the LED setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>register %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>register %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkValidation</name>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>it runs firmware %1; this program supports %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it reports device type %1, which this program does not know</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the firmware version, the serial number and the device type</source>
        <translation>die Firmware-Version, die Seriennummer und den Gerätetyp</translation>
    </message>
</context>
<context>
    <name>LiveSpectrum</name>
    <message numerus="yes">
        <source>The newest %n samples of the stream.</source>
        <translation>
            <numerusform>Der neueste Messwert des Streams.</numerusform>
            <numerusform>Die neuesten %n Messwerte des Streams.</numerusform>
        </translation>
    </message>
    <message>
        <source>Spectrum...</source>
        <translation>Spektrum...</translation>
    </message>
    <message>
        <source>The spectrum of the newest samples, refreshed while streaming</source>
        <translation>Das Spektrum der neuesten Messwerte, laufend erneuert beim Streaming</translation>
    </message>
</context>
<context>
    <name>LogReader</name>
    <message>
        <source>a log row has 4 or 7 fields, each closed by a comma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the time stamp is not of the form dd:MM:yy:hh:mm:ss:zzz.fff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a value is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the proximity value is not repeated where a log row repeats it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds no whole line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a line is longer than any log row</source>
        <translation>eine Zeile ist länger als jede Zeile eines Protokolls</translation>
    </message>
</context>
<context>
    <name>LogSpectrum</name>
    <message>
        <source>Rows %1 to %2 in view have a gap in their stamps: the spectrum covers the longest stretch without one, rows %3 to %4, at %5 Hz.</source>
        <translation>Die Zeilen %1 bis %2 im Blick haben eine Lücke in ihren Zeitstempeln: das Spektrum umfasst die längste Strecke ohne Lücke, Zeilen %3 bis %4, bei %5 Hz.</translation>
    </message>
    <message>
        <source>Rows %1 to %2 in view, at %3 Hz.</source>
        <translation>Zeilen %1 bis %2 im Blick, bei %3 Hz.</translation>
    </message>
</context>
<context>
    <name>LogViewer</name>
    <message>
        <source>%1 - Data Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n rows.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Only some rows carry the inductance and the count, so only the proximity is shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 is cut off in line %2: it was read up to its last whole line, %n rows.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is not a data log of this program: in line %2, %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be opened as a data log: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No samples in view.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>In view, %n samples: minimum %1, maximum %2, average %3, standard deviation %4, peak-to-peak %5</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 was read up to line %2, which is not a row of a data log (%3): %n rows.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>One row in %1 of the file, which holds more than memory does.</source>
        <translation>Eine von %1 Zeilen der Datei, die mehr enthält, als der Speicher fasst.</translation>
    </message>
    <message>
        <source>%1 holds about %2 rows, more than the %3 there is memory for.</source>
        <translation>%1 enthält etwa %2 Zeilen, mehr als die %3, für die der Speicher reicht.</translation>
    </message>
    <message>
        <source>Open it with one row in %1 only? The charts and their statistics then cover those rows.</source>
        <translation>Nur mit einer von %1 Zeilen öffnen? Die Diagramme und ihre Statistik gelten dann diesen Zeilen.</translation>
    </message>
    <message numerus="yes">
        <source>%1 holds more rows than there is memory for: it was read up to line %2, %n rows.</source>
        <translation>
            <numerusform>%1 enthält mehr Zeilen, als der Speicher fasst: gelesen bis Zeile %2, %n Zeile.</numerusform>
            <numerusform>%1 enthält mehr Zeilen, als der Speicher fasst: gelesen bis Zeile %2, %n Zeilen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) of %1 are cut short where logging ended abruptly, the first in line %2; they were skipped, and the rows logged after them were read.</source>
        <translation>
            <numerusform>%n Zeile von %1 ist abgeschnitten, wo die Aufzeichnung jäh endete, in Zeile %2; sie wurde übersprungen, und die danach aufgezeichneten Zeilen wurden gelesen.</numerusform>
            <numerusform>%n Zeilen von %1 sind abgeschnitten, wo die Aufzeichnung jäh endete, die erste in Zeile %2; sie wurden übersprungen, und die danach aufgezeichneten Zeilen wurden gelesen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Zoom and Pan the Charts Together</source>
        <translation>Diagramme gemeinsam zoomen und verschieben</translation>
    </message>
    <message>
        <source>Every chart shows the rows of the one zoomed or panned last</source>
        <translation>Jedes Diagramm zeigt die Zeilen des zuletzt gezoomten oder verschobenen</translation>
    </message>
    <message>
        <source>Spectrum...</source>
        <translation>Spektrum...</translation>
    </message>
    <message>
        <source>The spectrum of the rows in view</source>
        <translation>Das Spektrum der Zeilen im Blick</translation>
    </message>
    <message>
        <source>Histogram...</source>
        <translation>Histogramm...</translation>
    </message>
    <message>
        <source>Allan Deviation...</source>
        <translation>Allan-Abweichung...</translation>
    </message>
</context>
<context>
    <name>LoggingPanel</name>
    <message>
        <source>Logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save To...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select new or existing file to append data to...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuous Logging Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuous Logging &lt; 0.1ms is not supported at the moment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuous logging stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging to %1 interrupted at %2: the board was disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file selected, logging not started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data points logged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write log file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuous logging started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open log file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging to %1 interrupted at %2: the board was disconnected. Logging resumes when it is back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging to %1 interrupted at %2 and not resumed: a different board was connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Logging to %1 was interrupted %n time(s) while the board was disconnected, last from %2 to %3.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Log Data: rows are appended to the file chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comma Separated File (*.csv);;All files(*.*)</source>
        <translation type="unfinished">CSV-Datei (*.csv);;Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>Comma Separated File (*.csv)</source>
        <translation type="unfinished">CSV-Datei (*.csv)</translation>
    </message>
    <message>
        <source>Continuous logging waits for streaming: rows are written once streaming starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sample to log yet: no row written</source>
        <translation>Noch kein Messwert: keine Zeile geschrieben</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>User Login</source>
        <translation>Benutzeranmeldung</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Comma Separated File (*.csv);;All files(*.*)</source>
        <translation>CSV-Datei (*.csv);;Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>Comma Separated File (*.csv)</source>
        <translation>CSV-Datei (*.csv)</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open Register Settings</source>
        <translation>Registereinstellungen öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save Register Settings</source>
        <translation>Registereinstellungen speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save Register Settings to a New File</source>
        <translation>Registereinstellungen in eine neue Datei speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Das Programm beenden</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>About the application</source>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>&amp;Register Settings</source>
        <translation>&amp;Registereinstellungen</translation>
    </message>
    <message>
        <source>Register Settings Section</source>
        <translation>Bereich Registereinstellungen</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Konfiguration</translation>
    </message>
    <message>
        <source>Configuration Section</source>
        <translation>Bereich Konfiguration</translation>
    </message>
    <message>
        <source>S&amp;treaming</source>
        <translation>Messda&amp;ten</translation>
    </message>
    <message>
        <source>Streaming Section</source>
        <translation>Bereich Messdaten</translation>
    </message>
    <message>
        <source>Connection &amp;Information</source>
        <translation>&amp;Verbindungsinformationen</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Toggle &amp;Demo Window</source>
        <translation>&amp;Demofenster umschalten</translation>
    </message>
    <message>
        <source>Demo Window</source>
        <translation>Demofenster</translation>
    </message>
    <message>
        <source>&amp;Flash Firmware</source>
        <translation>Firmware &amp;flashen</translation>
    </message>
    <message>
        <source>Flash Firmware</source>
        <translation>Firmware flashen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Sensor Capacitor:</source>
        <translation>Sensorkondensator:</translation>
    </message>
    <message>
        <source>Value of the LC Tank Capacitor for Inductance Calculation</source>
        <translation>Kapazität des LC-Schwingkreises für die Induktivitätsberechnung</translation>
    </message>
    <message>
        <source>Default EVM Value: %1pF</source>
        <translation>Standardwert des EVM: %1pF</translation>
    </message>
    <message>
        <source>VXCLK:</source>
        <translation>VXCLK:</translation>
    </message>
    <message>
        <source>Output Clock VXCLK Frequency (TBCLK)</source>
        <translation>Frequenz des Ausgangstakts VXCLK (TBCLK)</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>6MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.5MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>750kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED:</source>
        <translation>LED:</translation>
    </message>
    <message>
        <source>LED State</source>
        <translation>LED-Zustand</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Device %1 connected</source>
        <translation>Gerät %1 verbunden</translation>
    </message>
    <message>
        <source>Device %1 disconnected</source>
        <translation>Gerät %1 getrennt</translation>
    </message>
    <message>
        <source>Stop Streaming to Set Configuration</source>
        <translation>Messung anhalten, um die Konfiguration zu setzen</translation>
    </message>
    <message>
        <source>Stop Streaming to Set Registers</source>
        <translation>Messung anhalten, um Register zu setzen</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden:
%2.</translation>
    </message>
    <message>
        <source>%1 loaded</source>
        <translation>%1 geladen</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>%1 saved</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>Limited Write-Cycles</source>
        <translation>Begrenzte Schreibzyklen</translation>
    </message>
    <message>
        <source>The microcontroller has limited write-cycles. Please save defaults sparingly.</source>
        <translation>Der Mikrocontroller hat nur begrenzt viele Schreibzyklen. Bitte Standardwerte sparsam speichern.</translation>
    </message>
    <message>
        <source>Newer Firmware Detected</source>
        <translation>Neuere Firmware erkannt</translation>
    </message>
    <message>
        <source>Firmware version is newer than highest supported!  Device not loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Firmware-Aktualisierung</translation>
    </message>
    <message>
        <source>The current software does not support the outdated firmware on the connected EVM. Would you like to update the firmware?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Precaution</source>
        <translation>Vorsicht</translation>
    </message>
    <message>
        <source>Please do not touch or place a conductive target within 15mm of the EVM sensor coil.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The built-in firmware image could not be copied to the folder %1, so the update was not started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Update Complete!  Please reconnect device.</source>
        <translation>Aktualisierung abgeschlossen!  Bitte das Gerät neu verbinden.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br/&gt;Application Version: %2&lt;br/&gt;Copyright %3. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authors</source>
        <translation>Autoren</translation>
    </message>
    <message>
        <source>%1 was written by the %2 evaluation software team.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bootstrap Loader</source>
        <translation>Bootstrap-Loader</translation>
    </message>
    <message>
        <source>Stop streaming and restart the board in its bootstrap loader for a firmware update? The board leaves its serial port until it is flashed or reset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Close Demo Window</source>
        <translation>Demofenster schließen</translation>
    </message>
    <message>
        <source>Open Demo Window</source>
        <translation>Demofenster öffnen</translation>
    </message>
    <message>
        <source>No board found: plug in the board, or start the program with --simulate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;Log...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a Data Log for Viewing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No board is connected: connect the board, then open the register settings file.</source>
        <translation>Keine Platine verbunden: Platine verbinden, dann die Registereinstellungsdatei öffnen.</translation>
    </message>
    <message>
        <source>Nothing saved: the register values have not been read from the board yet. Connect the board and save once its values are shown.</source>
        <translation>Nichts gespeichert: die Registerwerte wurden noch nicht von der Platine gelesen. Platine verbinden und speichern, sobald ihre Werte angezeigt werden.</translation>
    </message>
    <message>
        <source>The board restarts in its bootstrap loader: flash it with Tools &gt; Flash Firmware, or reset it (unplug it and plug it in again) to use it as before.</source>
        <translation>Die Platine startet in ihrem Bootstrap-Loader neu: Flashen Sie sie mit Werkzeuge &gt; Firmware flashen, oder setzen Sie sie zurück (ab- und wieder anstecken), um sie wie zuvor zu verwenden.</translation>
    </message>
    <message>
        <source>Check the cable, or unplug the board and plug it in again.</source>
        <translation>Prüfen Sie das Kabel, oder stecken Sie die Platine ab und wieder an.</translation>
    </message>
    <message>
        <source>Updating the board&apos;s firmware: please wait until the update has finished.</source>
        <translation>Die Firmware der Platine wird aktualisiert: bitte warten, bis das Update beendet ist.</translation>
    </message>
    <message numerus="yes">
        <source>%n board(s) wait in the bootstrap loader: flash with Tools &gt; Flash Firmware.</source>
        <translation>
            <numerusform>%n Platine wartet im Bootloader: mit Werkzeuge &gt; Firmware flashen aktualisieren.</numerusform>
            <numerusform>%n Platinen warten im Bootloader: mit Werkzeuge &gt; Firmware flashen aktualisieren.</numerusform>
        </translation>
    </message>
    <message>
        <source>A firmware update is in progress. Quitting now can leave the board without working firmware. Quit anyway?</source>
        <translation>Ein Firmware-Update läuft. Wird das Programm jetzt beendet, kann die Platine ohne funktionierende Firmware bleiben. Trotzdem beenden?</translation>
    </message>
</context>
<context>
    <name>RateRow</name>
    <message>
        <source>uC Sampling Rate: </source>
        <translation>uC-Abtastrate: </translation>
    </message>
    <message>
        <source>Microcontroller Sampling Rate</source>
        <translation>Abtastrate des Mikrocontrollers</translation>
    </message>
    <message>
        <source>Default Sampling Period: %1ms (%2Hz)</source>
        <translation>Standard-Abtastperiode: %1ms (%2Hz)</translation>
    </message>
</context>
<context>
    <name>RealTimePlot</name>
    <message>
        <source>Data Moving Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testing Refresh Rates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right-click for Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Values</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordFile</name>
    <message>
        <source>Row written to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row NOT written, cannot write to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RegWindow</name>
    <message>
        <source>Double-click on a row to read/write</source>
        <translation>Doppelklick auf eine Zeile zum Lesen/Schreiben</translation>
    </message>
    <message>
        <source>F&amp;ilter:</source>
        <translation>F&amp;ilter:</translation>
    </message>
    <message>
        <source>C&amp;olumn:</source>
        <translation>S&amp;palte:</translation>
    </message>
    <message>
        <source>Registers</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Read All</source>
        <translation>Alle lesen</translation>
    </message>
    <message>
        <source>Restore from Defaults</source>
        <translation>Standardwerte wiederherstellen</translation>
    </message>
    <message>
        <source>Save Values as Defaults</source>
        <translation>Werte als Standard speichern</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
</context>
<context>
    <name>RegisterCommands</name>
    <message>
        <source>No register %1 on this board.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 names several registers; use the key, e.g. %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 reads back %2 after %3 was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 = %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists; give --force to replace it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 saved</source>
        <translation type="unfinished">%1 gespeichert</translation>
    </message>
    <message>
        <source>Loaded, but these registers read back other values: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 loaded: %n register(s) written and read back</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is not a hexadecimal number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation type="unfinished">Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation type="unfinished">Die Datei %1 kann nicht gelesen werden:
%2.</translation>
    </message>
</context>
<context>
    <name>SampleNotice</name>
    <message>
        <source>This stream: %1 samples lost, %2 suspect samples left out.</source>
        <translation>Dieser Datenstrom: %1 Messwerte verloren, %2 verdächtige Messwerte ausgelassen.</translation>
    </message>
</context>
<context>
    <name>SerialInterface</name>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Serial : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port : %1&lt;br/&gt;Firmware Version : %2&lt;br/&gt;%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board gave no usable answer to the requests for %1, even when asked again.</source>
        <translation>Die Platine gab auf die Anfragen nach %1 keine verwertbare Antwort, auch nicht auf Wiederholung.</translation>
    </message>
</context>
<context>
    <name>SerialLinkPort</name>
    <message>
        <source>Can&apos;t open %1, error code %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t set rate 9600 baud to port %1, error code %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t set 8 data bits to port %1, error code %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t set no parity to port %1, error code %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t set 1 stop bit to port %1, error code %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t set no flow control to port %1, error code %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission denied. Add your user to the &quot;dialout&quot; group and log in again, or let a udev rule give you access to the board.</source>
        <translation>Zugriff verweigert. Fügen Sie Ihren Benutzer der Gruppe &quot;dialout&quot; hinzu und melden Sie sich neu an, oder geben Sie sich mit einer udev-Regel Zugriff auf die Platine.</translation>
    </message>
    <message>
        <source>in use by another program. Close that program, then try again.</source>
        <translation>von einem anderen Programm belegt. Schließen Sie dieses Programm und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>SpectrumPlot</name>
    <message>
        <source>Frequency (Hz)</source>
        <translation>Frequenz (Hz)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>SpectrumView</name>
    <message>
        <source>Spectrum</source>
        <translation>Spektrum</translation>
    </message>
    <message>
        <source>Samples per segment: longer segments resolve finer frequencies</source>
        <translation>Messwerte je Segment: längere Segmente lösen feinere Frequenzen auf</translation>
    </message>
    <message>
        <source>Segment length:</source>
        <translation>Segmentlänge:</translation>
    </message>
    <message>
        <source>Logarithmic Frequency</source>
        <translation>Logarithmische Frequenz</translation>
    </message>
    <message>
        <source>RMS band from:</source>
        <translation>RMS-Band von:</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>bis:</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>CSV exportieren...</translation>
    </message>
    <message>
        <source>Export Image...</source>
        <translation>Bild exportieren...</translation>
    </message>
    <message>
        <source>Copy Numbers</source>
        <translation>Zahlen kopieren</translation>
    </message>
    <message>
        <source>%1: fewer samples than one segment of %2.</source>
        <translation>%1: weniger Messwerte als ein Segment von %2.</translation>
    </message>
    <message>
        <source>Peaks:</source>
        <translation>Spitzen:</translation>
    </message>
    <message>
        <source>  %1 Hz: %2 %3</source>
        <translation>  %1 Hz: %2 %3</translation>
    </message>
    <message>
        <source>Noise floor: %1 %2</source>
        <translation>Rauschboden: %1 %2</translation>
    </message>
    <message>
        <source>RMS in band: %1 %2</source>
        <translation>RMS im Band: %1 %2</translation>
    </message>
    <message>
        <source>Export Spectrum</source>
        <translation>Spektrum exportieren</translation>
    </message>
    <message>
        <source>Resolution: %1 Hz</source>
        <translation>Auflösung: %1 Hz</translation>
    </message>
    <message>
        <source>Segments averaged: %1</source>
        <translation>Gemittelte Segmente: %1</translation>
    </message>
    <message>
        <source>Inductance</source>
        <translation>Induktivität</translation>
    </message>
    <message>
        <source>Frequency Count</source>
        <translation>Frequenzzählwert</translation>
    </message>
    <message>
        <source>Proximity</source>
        <translation>Proximity</translation>
    </message>
</context>
<context>
    <name>StartStopButton</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop Streaming</source>
        <translation>Messung anhalten</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Start Streaming</source>
        <translation>Messung starten</translation>
    </message>
</context>
<context>
    <name>StreamCharts</name>
    <message>
        <source>Histogram...</source>
        <translation>Histogramm...</translation>
    </message>
    <message>
        <source>The histogram of the samples a chart shows, and their noise in bits</source>
        <translation>Das Histogramm der Abtastwerte, die ein Diagramm zeigt, und ihr Rauschen in Bit</translation>
    </message>
</context>
<context>
    <name>StreamCommand</name>
    <message>
        <source>--seconds takes a number of seconds above 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--interval takes milliseconds from %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--format takes csv or jsonl.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON lines go to the standard output; --out writes the CSV data log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Streaming requires the interrupt pin function to be Data Ready (DRDY).</source>
        <translation type="unfinished">Die Messung verlangt Data Ready (DRDY) als Funktion des Interrupt-Pins.</translation>
    </message>
    <message>
        <source>Cannot write to the standard output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open log file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board did not start streaming.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s of %2 s: %3 samples received, %4 lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 samples received, %2 known lost in %3 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board was disconnected while streaming; every sample received was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write log file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 samples were lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--capacitor takes whole picofarads from 1 to 1000000.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board stopped streaming after %1 s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupted: %1 samples written to %2.</source>
        <translation>Unterbrochen: %1 Messwerte in %2 geschrieben.</translation>
    </message>
    <message>
        <source>the standard output</source>
        <translation>die Standardausgabe</translation>
    </message>
    <message>
        <source>The output&apos;s reader has gone: %1 samples written to %2.</source>
        <translation>Die Ausgabe wird nicht mehr gelesen: %1 Messwerte in %2 geschrieben.</translation>
    </message>
    <message>
        <source>%1 samples received, %2 known lost, %3 suspect in %4 s</source>
        <translation>%1 Messwerte empfangen, %2 bekannt verloren, %3 verdächtig in %4 s</translation>
    </message>
    <message>
        <source>The board did not confirm the stop: it may still be streaming.</source>
        <translation>Die Platine hat das Anhalten nicht bestätigt: Sie sendet möglicherweise weiter.</translation>
    </message>
    <message>
        <source>Only %1 of the %2 samples the interval promises arrived: the board sent less than it was asked, or samples were lost unseen.</source>
        <translation>Nur %1 der %2 Messwerte, die das Intervall verspricht, sind angekommen: Die Platine hat weniger gesendet als verlangt, oder Messwerte gingen unbemerkt verloren.</translation>
    </message>
    <message>
        <source>%1 samples could not be the board&apos;s and were left out.</source>
        <translation>%1 Messwerte können nicht von der Platine stammen und wurden ausgelassen.</translation>
    </message>
</context>
<context>
    <name>StreamWindow</name>
    <message>
        <source>Streaming</source>
        <translation>Messdaten</translation>
    </message>
    <message>
        <source>Streaming Disabled</source>
        <translation>Messung gesperrt</translation>
    </message>
    <message>
        <source>Streaming requires the interrupt pin function to be Data Ready (DRDY).</source>
        <translation>Die Messung verlangt Data Ready (DRDY) als Funktion des Interrupt-Pins.</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold the charts still while samples keep arriving; release to show the newest</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestWindow</name>
    <message>
        <source>Windows</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Toggle &amp;Demo Window</source>
        <translation>&amp;Demofenster umschalten</translation>
    </message>
    <message>
        <source>Demo Window</source>
        <translation>Demofenster</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Window (F10)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Demo Window</source>
        <translation>Demofenster schließen</translation>
    </message>
    <message>
        <source>Open Demo Window</source>
        <translation>Demofenster öffnen</translation>
    </message>
    <message>
        <source>Test Window Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disclaimer: Test Window features are unsupported and subject to change.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestWindowGate</name>
    <message>
        <source>User Login</source>
        <translation type="unfinished">Benutzeranmeldung</translation>
    </message>
    <message>
        <source>Login failed: the user name or the password is wrong.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimerTab</name>
    <message>
        <source>Timer Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Interval (ms): </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>UpdateFlow</name>
    <message>
        <source>The device already runs firmware %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting Update...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file specified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device not in BSL Mode.  Please wait for the system to detect the BSL device before manually updating again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BSL Device Found.  Loading firmware file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration FAILED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the board was unplugged; waiting for it to come back...</source>
        <translation>%1: Die Platine wurde getrennt; warte auf ihre Rückkehr...</translation>
    </message>
    <message>
        <source>%1 did not finish: the board was unplugged. Plug it in and run the update again.</source>
        <translation>%1 wurde nicht abgeschlossen: Die Platine wurde getrennt. Schließen Sie sie an und starten Sie die Aktualisierung erneut.</translation>
    </message>
    <message>
        <source>The board did not come back after flashing, so its serial number, calibration and defaults were not restored. Unplug it, plug it in again and run the update again.</source>
        <translation>Die Platine ist nach dem Flashen nicht zurückgekehrt, daher wurden Seriennummer, Kalibrierung und Standardwerte nicht wiederhergestellt. Trennen Sie sie, schließen Sie sie wieder an und starten Sie die Aktualisierung erneut.</translation>
    </message>
    <message>
        <source>%1 did not finish: the board did not answer. Unplug it, plug it in again and run the update again.</source>
        <translation>%1 wurde nicht abgeschlossen: Die Platine hat nicht geantwortet. Trennen Sie sie, schließen Sie sie wieder an und starten Sie die Aktualisierung erneut.</translation>
    </message>
    <message>
        <source>Writing the serial number</source>
        <translation>Schreiben der Seriennummer</translation>
    </message>
    <message>
        <source>Calibrating</source>
        <translation>Kalibrieren</translation>
    </message>
    <message>
        <source>Saving the defaults</source>
        <translation>Speichern der Standardwerte</translation>
    </message>
    <message>
        <source>Waiting for the board after flashing</source>
        <translation>Warten auf die Platine nach dem Flashen</translation>
    </message>
</context>
<context>
    <name>UserPrompt</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZoomDialog</name>
    <message>
        <source>Manual Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Max</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
