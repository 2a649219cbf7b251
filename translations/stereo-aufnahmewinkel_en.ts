<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Fenster1</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Szene mit Aufnahmewinkeln</source>
        <translation>Scene with the recording angles</translation>
    </message>
    <message>
        <source>Abstand</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>Richtcharakteristik</source>
        <translation>Polar pattern</translation>
    </message>
    <message>
        <source>Symbol der Richtcharakteristik</source>
        <translation>Polar pattern symbol</translation>
    </message>
    <message>
        <source>Polardiagramm der gewählten Richtcharakteristik</source>
        <translation>Polar plot of the selected pattern</translation>
    </message>
    <message>
        <source>Zeigt Erklärungen und den Schalter live drag</source>
        <translation>Shows the explanations and the “Update while dragging” switch</translation>
    </message>
    <message>
        <source>Koeffizient der Richtcharakteristik</source>
        <translation>Polar pattern coefficient</translation>
    </message>
    <message>
        <source>Char. %1</source>
        <extracomment>The pattern&apos;s coefficient under the pattern slider, &quot;Char.&quot; short for the polar pattern</extracomment>
        <translation>Coef. %1</translation>
    </message>
    <message>
        <source>Hörprobe speichern</source>
        <translation>Save Audio Example</translation>
    </message>
    <message>
        <source>Hörprobe Kopfhörer.wav</source>
        <translation>audio-example-headphones.wav</translation>
    </message>
    <message>
        <source>Hörprobe Lautsprecher.wav</source>
        <translation>audio-example-loudspeakers.wav</translation>
    </message>
    <message>
        <source>Audiodateien (*.wav *.flac)</source>
        <translation>Audio files (*.wav *.flac)</translation>
    </message>
    <message>
        <source>Hörprobe</source>
        <translation>Audio Example</translation>
    </message>
    <message>
        <source>Abstand eingeben und mit der Eingabetaste übernehmen</source>
        <translation>Type the spacing and press Enter to apply it</translation>
    </message>
    <message>
        <source>Richtcharakteristik: %1</source>
        <translation>Polar pattern: %1</translation>
    </message>
    <message>
        <source>Gewählte Anordnung</source>
        <translation>Selected preset</translation>
    </message>
    <message>
        <source>Achsenwinkel</source>
        <translation>Axis angle</translation>
    </message>
    <message>
        <source>Die Hörprobe spielt eine Reihe von Quellen von links nach rechts, je ein kurzes Rauschen, so wie das Paar sie nach dem Modell aufnimmt: über Lautsprecher bei ±30° oder über Kopfhörer.</source>
        <translation>The audio example plays a row of sources from left to right, a short burst of noise each, as the pair picks them up in the model: through loudspeakers at ±30° or through headphones.</translation>
    </message>
    <message>
        <source>Über die Hörprobe</source>
        <translation>About the Audio Example</translation>
    </message>
    <message>
        <source>Aufnahmewinkel %1. Abstand %2 cm, Achsenwinkel %3 Grad.</source>
        <extracomment>The scene&apos;s description: the spoken angles, then the spacing and the axis angle</extracomment>
        <translation>Recording angle %1. Spacing %2 cm, axis angle %3 degrees.</translation>
    </message>
    <message>
        <source>Achsenwinkel eingeben und mit der Eingabetaste übernehmen</source>
        <translation>Type the axis angle and press Enter to apply it</translation>
    </message>
    <message>
        <source>Aufnahmewinkel %1 B: Abstand %2 cm, Achsenwinkel %3 Grad.</source>
        <extracomment>The scene&apos;s description with a kept pair: both pairs&apos; angles, B first, then B&apos;s spacing and axis angle</extracomment>
        <translation>Recording angle %1 B: spacing %2 cm, axis angle %3 degrees.</translation>
    </message>
</context>
<context>
    <name>Hoerprobe</name>
    <message>
        <source>Keine Tonausgabe gefunden. Die Hörprobe braucht einen Soundserver (PulseAudio oder PipeWire) mit einem Ausgabegerät; alles andere arbeitet wie bisher.</source>
        <translation>No audio output found. Playback needs a sound server (PulseAudio or PipeWire); everything else still works.</translation>
    </message>
    <message>
        <source>Die Hörprobe wird als .wav oder .flac gespeichert, nicht als „%1“.</source>
        <translation>The audio example is saved as .wav or .flac, not as “%1”.</translation>
    </message>
    <message>
        <source>Die Hörprobe konnte nicht gespeichert werden: %1</source>
        <translation>The audio example could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>InfoFenster</name>
    <message>
        <source>Info zu Tondora</source>
        <translation>About Tondora</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>live drag</source>
        <translation>Update while dragging</translation>
    </message>
    <message>
        <source>Logo von Velmor</source>
        <translation>Velmor logo</translation>
    </message>
    <message>
        <source>Rechtehinweis</source>
        <translation>Copyright notice</translation>
    </message>
    <message>
        <source>Info-Text</source>
        <translation>About text</translation>
    </message>
    <message>
        <source>Erklärung des Programms</source>
        <translation>What the program does</translation>
    </message>
    <message>
        <source>Schließt das Info-Fenster</source>
        <translation>Closes this window</translation>
    </message>
    <message>
        <source>Aufnahmewinkel schon während des Ziehens der Mikrofone neu berechnen</source>
        <translation>Recalculate the recording angles while the microphones are being dragged</translation>
    </message>
    <message>
        <source>Info zu Tondora

Diese Programm hilft bei der Visualisierung des SRA - stereo recording angle (Aufnahmewinkels) einer Stereokonfiguration. Stellen Sie den Winkel und den ab Abstand ein (in den Textfeldern können alternativ auch Werte eingegeben werden), der Aufnahme-bereich in dem die Instrumente zwischen der Laut-sprecherbasis lokalisiert werden können wird dann grau angezeigt. Zusätzlich wird der RA75 (recording angle 75 %) in Rot gezeigt.

Die Berechnungen basieren auf Näherungen nach Sengpiel (die einfache Berechnung). Sie sind nur bis 180° ausgelegt und sind nicht so genau wie auf https://de.wikipedia.org/wiki/Stereofonie. Die Werte werden in einer Näherungsschleife berechnet, und erscheinen deshalb ggf. zeitverzögert. Wenn das zu hakelig ist, kann hier das live-update auch ausgeschaltet werden.</source>
        <translation>About Tondora

This program shows the stereo recording angle (SRA) of a two-microphone pair. Set the axis angle and the spacing (or type the values into the text fields); the range of directions in which the instruments appear between the loudspeakers is then shown in grey. The 75 % stereo recording angle (SRA 75 %) is shown in red.

The calculations use Sengpiel&apos;s approximations (the simple calculation). They only go up to 180° and are less accurate than a full calculation. The values come from an iterative search and may therefore lag behind. If dragging feels sluggish, switch off “Update while dragging” here.</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>Ablage</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Über Tondora</source>
        <translation>About Tondora</translation>
    </message>
    <message>
        <source>&amp;Ausschneiden</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Alles auswählen</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Hörprobe</source>
        <translation>&amp;Audio Example</translation>
    </message>
    <message>
        <source>Über &amp;Lautsprecher anhören</source>
        <translation>Play Through &amp;Loudspeakers</translation>
    </message>
    <message>
        <source>Über &amp;Kopfhörer anhören</source>
        <translation>Play Through &amp;Headphones</translation>
    </message>
    <message>
        <source>&amp;Anhalten</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Als Audiodatei &amp;speichern …</source>
        <translation>Save as &amp;Audio File…</translation>
    </message>
    <message>
        <source>&amp;Über die Hörprobe …</source>
        <translation>A&amp;bout the Audio Example…</translation>
    </message>
    <message>
        <source>&amp;Vergleich</source>
        <translation>&amp;Compare</translation>
    </message>
    <message>
        <source>Als Vergleich &amp;merken</source>
        <translation>&amp;Keep for comparison</translation>
    </message>
    <message>
        <source>A und B &amp;tauschen</source>
        <translation>&amp;Swap A and B</translation>
    </message>
    <message>
        <source>Vergleich &amp;beenden</source>
        <translation>&amp;End comparison</translation>
    </message>
    <message>
        <source>&amp;Eigene Aufnahmen …</source>
        <translation>&amp;Own Recordings…</translation>
    </message>
</context>
<context>
    <name>TakesDialog</name>
    <message>
        <source>Jede Aufnahme klingt als eine Quelle aus ihrer Richtung, alle zugleich, so wie das Paar sie nach dem Modell aufnimmt: −90° links, 90° rechts.</source>
        <translation>Each take sounds as one source from its direction, all at once, as the pair picks them up in the model: −90° left, 90° right.</translation>
    </message>
    <message>
        <source>Aufnahmen</source>
        <translation>Takes</translation>
    </message>
    <message>
        <source>&amp;Hinzufügen …</source>
        <translation>&amp;Add…</translation>
    </message>
    <message>
        <source>&amp;Entfernen</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>&amp;Anhören</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>Als Audiodatei &amp;speichern …</source>
        <translation>Save as Audio &amp;File…</translation>
    </message>
    <message>
        <source>A&amp;bbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Audiodateien als Aufnahmen hinzufügen</source>
        <translation>Add audio files as takes</translation>
    </message>
    <message>
        <source>Die gewählte Aufnahme entfernen</source>
        <translation>Remove the chosen take</translation>
    </message>
    <message>
        <source>Die laufende Berechnung abbrechen</source>
        <translation>Cancel the render in progress</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Aufnahmen hinzufügen</source>
        <translation>Add Takes</translation>
    </message>
    <message>
        <source>Audiodateien (*.wav *.flac *.ogg *.oga *.aif *.aiff *.aifc *.au *.caf *.w64 *.rf64 *.mp3);;Alle Dateien (*)</source>
        <translation>Audio files (*.wav *.flac *.ogg *.oga *.aif *.aiff *.aifc *.au *.caf *.w64 *.rf64 *.mp3);;All files (*)</translation>
    </message>
    <message>
        <source>Richtung von %1</source>
        <translation>Direction of %1</translation>
    </message>
    <message>
        <source>Grad, −90 links bis 90 rechts</source>
        <translation>degrees, −90 left to 90 right</translation>
    </message>
    <message>
        <source>Eigene Aufnahmen speichern</source>
        <translation>Save Own Recordings</translation>
    </message>
    <message>
        <source>Eigene Aufnahmen Kopfhörer.wav</source>
        <translation>own-recordings-headphones.wav</translation>
    </message>
    <message>
        <source>Eigene Aufnahmen Lautsprecher.wav</source>
        <translation>own-recordings-loudspeakers.wav</translation>
    </message>
    <message>
        <source>Audiodateien (*.wav *.flac)</source>
        <translation>Audio files (*.wav *.flac)</translation>
    </message>
    <message>
        <source>Eigene Aufnahmen werden als .wav oder .flac gespeichert, nicht als „%1“.</source>
        <translation>Own recordings are saved as .wav or .flac, not as “%1”.</translation>
    </message>
    <message>
        <source>Die Aufnahmen konnten nicht gespeichert werden: %1</source>
        <translation>The takes could not be saved: %1</translation>
    </message>
    <message>
        <source>Gespeichert: %1</source>
        <translation>Saved: %1</translation>
    </message>
</context>
</TS>
