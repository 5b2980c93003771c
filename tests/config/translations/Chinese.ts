<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TranslatorTest</name>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
</context>
</TS>
