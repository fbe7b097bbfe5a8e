<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="YB_Home_Title">
        <source>Tessivo</source>
        <translation>Tessivo</translation>
    </message>
    <message id="YB_About_Copyright">
        <source>2026 The Tessivo developers</source>
        <translation>2026 Die Tessivo-Entwickler</translation>
    </message>
    <message id="TessivoHomepage">
        <source>tessivo.example</source>
        <translation>tessivo.example</translation>
    </message>
</context>
</TS>
