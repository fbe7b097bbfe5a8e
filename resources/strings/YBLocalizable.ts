<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="YB_Home_Title">
        <source>Tessivo</source>
        <translation>Tessivo</translation>
    </message>
</context>
</TS>
