<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>kestrin::AboutPage</name>
    <message>
        <source>Kestrin v1.0 (Orvane&apos;s Code To HTML</source>
        <translation>Kestrin v1.0 (Orvane&apos;s Code To HTML</translation>
    </message>
    <message>
        <source>Date : 2026-12-15</source>
        <translation>Date : 2026-12-15</translation>
    </message>
    <message>
        <source>제작 : Orvane (orvane@example.org)</source>
        <translation>Made by : Orvane (orvane@example.org)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>프로그램의 이름, 날짜, 만든 이와 웹 주소</source>
        <translation>The program&apos;s name, date, maker and web address</translation>
    </message>
</context>
<context>
    <name>kestrin::MainPage</name>
    <message>
        <source>소스가 커서 입력하면서 변환하지 않습니다. 변환을 누르세요.</source>
        <translation>Too large to convert while typing: press Convert.</translation>
    </message>
    <message>
        <source>입력하면서 변환하지 못했습니다: %1</source>
        <translation>Converting while typing failed: %1</translation>
    </message>
    <message>
        <source>clang이 풀지 못한 이름은 제 색이 아닙니다: %1</source>
        <translation>Names clang could not resolve keep their plain colour: %1</translation>
    </message>
    <message>
        <source>clang이 소스를 읽고 있습니다…</source>
        <translation>clang is reading the source…</translation>
    </message>
    <message>
        <source>1. 변환할 소스 내용을 아래에 넣어주세요. (파일 Drag  &amp; Drop, 클립보드 가져오기 등)</source>
        <translation>1. Put the source to convert below. (Drag &amp; drop a file, the clipboard...)</translation>
    </message>
    <message>
        <source>클립보드에서 가져오기</source>
        <translation>Get from clipboard</translation>
    </message>
    <message>
        <source>클립보드 바로 변환</source>
        <translation>Convert clipboard</translation>
    </message>
    <message>
        <source>파일에서 가져오기</source>
        <translation>Open file...</translation>
    </message>
    <message>
        <source>2. 변환을 누르세요. 결과물이 출력됩니다</source>
        <translation>2. Press Convert to see the result</translation>
    </message>
    <message>
        <source>변환</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>결과창</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>HTML 소스창</source>
        <translation>HTML code</translation>
    </message>
    <message>
        <source>3. 소스 보기의 결과물을 가져가세요</source>
        <translation>3. Take the result from the code</translation>
    </message>
    <message>
        <source>클립보드로 내보내기</source>
        <translation>Send to clipboard</translation>
    </message>
    <message>
        <source>익스플러로 보기</source>
        <translation>Open in browser</translation>
    </message>
    <message>
        <source>파일로 저장하기</source>
        <translation>Save to file...</translation>
    </message>
    <message>
        <source>그림으로 저장하기</source>
        <translation>Save as picture</translation>
    </message>
    <message>
        <source>소스를 클립보드의 텍스트로 바꿉니다</source>
        <translation>Replaces the source with the text on the clipboard</translation>
    </message>
    <message>
        <source>클립보드의 텍스트를 변환해 그 결과를 다시 클립보드에 넣습니다</source>
        <translation>Converts the text on the clipboard and puts the result back on the clipboard</translation>
    </message>
    <message>
        <source>파일을 골라 그 내용을 소스로 읽어 옵니다</source>
        <translation>Chooses a file and reads its contents as the source</translation>
    </message>
    <message>
        <source>소스</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>변환할 C 또는 C++ 소스입니다. 입력하거나 붙여 넣거나 파일을 끌어다 놓으세요</source>
        <translation>The C or C++ source to convert. Type it, paste it or drop a file here</translation>
    </message>
    <message>
        <source>소스를 HTML로 변환해 결과창과 HTML 소스창에 보여 줍니다</source>
        <translation>Converts the source to HTML and shows it in the preview and the HTML view</translation>
    </message>
    <message>
        <source>변환 결과를 웹 페이지로 보여 줍니다</source>
        <translation>Shows the result as a web page</translation>
    </message>
    <message>
        <source>변환 결과의 HTML 소스입니다. 고칠 수 있고, 내보내기와 저장은 이 내용을 씁니다</source>
        <translation>The HTML of the result. You can edit it; copying and saving use what it holds</translation>
    </message>
    <message>
        <source>HTML 소스창의 내용을 클립보드에 넣습니다</source>
        <translation>Puts the contents of the HTML view on the clipboard</translation>
    </message>
    <message>
        <source>변환 결과를 웹 브라우저로 엽니다</source>
        <translation>Opens the result in the web browser</translation>
    </message>
    <message>
        <source>HTML 소스창의 내용을 파일로 저장합니다</source>
        <translation>Saves the contents of the HTML view to a file</translation>
    </message>
    <message>
        <source>변환 결과를 PNG 그림 파일로 저장합니다</source>
        <translation>Saves the result as a PNG picture</translation>
    </message>
    <message>
        <source>인쇄하기</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>변환 결과를 고른 테마와 줄 번호 그대로 인쇄합니다</source>
        <translation>Prints the result with the chosen theme and line numbers</translation>
    </message>
    <message>
        <source>PDF로 저장하기</source>
        <translation>Save as PDF...</translation>
    </message>
    <message>
        <source>변환 결과를 인쇄할 때와 같은 모양의 PDF 파일로 저장합니다</source>
        <translation>Saves the result as a PDF file, laid out as it is printed</translation>
    </message>
</context>
<context>
    <name>kestrin::MainWindow</name>
    <message>
        <source>에러</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>변환 결과 파일을 찾지 못하였습니다. 변환을 하셔야 보실수 있습니다. </source>
        <translation>The conversion result file was not found. Convert first to see it. </translation>
    </message>
    <message>
        <source>알 수 없는 오류가 발생했습니다.</source>
        <translation>An unknown error occurred.</translation>
    </message>
    <message>
        <source>Kestrin v1.0 (Orvane&apos;s Code to HTML)</source>
        <translation>Kestrin v1.0 (Orvane&apos;s Code to HTML)</translation>
    </message>
    <message>
        <source>메인</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>알림</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>클립보드에 변환할 텍스트가 없습니다.</source>
        <translation>The clipboard holds no text to convert.</translation>
    </message>
    <message>
        <source>C/C++ 소스 (*.c *.h *.cc *.cpp *.cxx *.hh *.hpp *.hxx *.inl)</source>
        <translation>C and C++ sources (*.c *.h *.cc *.cpp *.cxx *.hh *.hpp *.hxx *.inl)</translation>
    </message>
    <message>
        <source>모든 파일 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>소스 파일 열기</source>
        <translation>Open a source file</translation>
    </message>
    <message>
        <source>저장할 변환 결과가 없습니다. 먼저 변환을 하세요.</source>
        <translation>There is no result to save yet. Convert first.</translation>
    </message>
    <message>
        <source>HTML 문서 (*.html *.htm)</source>
        <translation>HTML documents (*.html *.htm)</translation>
    </message>
    <message>
        <source>결과 저장</source>
        <translation>Save the result</translation>
    </message>
    <message>
        <source>그림으로 저장할 변환 결과가 없습니다. 먼저 변환을 하세요.</source>
        <translation>There is no converted result to save as a picture. Convert first.</translation>
    </message>
    <message>
        <source>코드가 너무 길어서 그림으로 만들 수 없습니다.</source>
        <translation>The code is too long to make a picture of.</translation>
    </message>
    <message>
        <source>PNG 그림 (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>그림 저장</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>소스를 넣고 변환해 결과를 가져갑니다</source>
        <translation>Put in the source, convert it and take the result</translation>
    </message>
    <message>
        <source>변환 결과의 형식과 모양, 창의 동작을 정합니다</source>
        <translation>Sets the result&apos;s format and look and how the window behaves</translation>
    </message>
    <message>
        <source>프로그램 정보</source>
        <translation>About the program</translation>
    </message>
    <message>
        <source>인쇄하지 못했습니다: %1</source>
        <translation>Could not print: %1</translation>
    </message>
    <message>
        <source>PDF 문서 (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>PDF로 저장</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>%1: PDF를 만들지 못했습니다.</source>
        <translation>%1: the PDF could not be made.</translation>
    </message>
    <message>
        <source>인쇄할 변환 결과가 없습니다. 먼저 변환을 하세요.</source>
        <translation>There is no result to print. Convert first.</translation>
    </message>
    <message>
        <source>앞의 인쇄가 아직 끝나지 않았습니다. 끝난 뒤에 다시 하세요.</source>
        <translation>The last printing has not finished yet. Try again when it has.</translation>
    </message>
    <message>
        <source>소스는 한 번에 하나만 엽니다. 열지 않은 파일: %1</source>
        <translation>The window holds one source at a time. Not opened: %1</translation>
    </message>
</context>
<context>
    <name>kestrin::SettingsKeeper</name>
    <message>
        <source>%1: 설정 파일의 형식이 아닙니다</source>
        <translation>%1: not in the form of a settings file</translation>
    </message>
    <message>
        <source>%1: 알 수 없는 값: %2</source>
        <translation>%1: values not understood: %2</translation>
    </message>
    <message>
        <source>설정 파일을 읽지 못해 기본값으로 시작합니다.
%1
설정을 바꾸기 전에는 이 파일을 덮어쓰지 않습니다.</source>
        <translation>The settings file could not be read; starting with the defaults.
%1
The file is not written over until you change a setting.</translation>
    </message>
    <message>
        <source>설정을 저장하지 못했습니다.
%1</source>
        <translation>The settings could not be saved.
%1</translation>
    </message>
</context>
<context>
    <name>kestrin::SettingsPage</name>
    <message>
        <source>HTML 변환시 HEADER 설정</source>
        <translation>HEADER for the HTML conversion</translation>
    </message>
    <message>
        <source>HTML 변환시 TAIL 설정</source>
        <translation>TAIL for the HTML conversion</translation>
    </message>
    <message>
        <source>이 형식은 HEADER와 TAIL 설정을 쓰지 않습니다. 이 설정은 %1 형식에 쓰입니다.</source>
        <translation>This format does not use the HEADER and TAIL settings. They apply to the %1 format.</translation>
    </message>
    <message>
        <source>형식</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>테마</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>분석기</source>
        <translation>Lexer</translation>
    </message>
    <message>
        <source>탭 간격</source>
        <translation>Tab width</translation>
    </message>
    <message>
        <source>줄 번호</source>
        <translation>Line numbers</translation>
    </message>
    <message>
        <source>입력하면서 변환</source>
        <translation>Convert while typing</translation>
    </message>
    <message>
        <source>언어</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>기본값으로 되돌리기</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>글자 크기</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>복사할 때 테마</source>
        <translation>Theme of copies</translation>
    </message>
    <message>
        <source>결과와 같게</source>
        <translation>Same as the result</translation>
    </message>
    <message>
        <source>변환 결과의 HTML 형식을 고릅니다</source>
        <translation>Chooses the HTML format of the result</translation>
    </message>
    <message>
        <source>줄 번호가 있는 형식에서 코드의 줄마다 번호를 붙입니다</source>
        <translation>Numbers each line of code, in the formats that have line numbers</translation>
    </message>
    <message>
        <source>변환 결과의 색 테마를 고릅니다</source>
        <translation>Chooses the colour theme of the result</translation>
    </message>
    <message>
        <source>소스를 토큰으로 나누는 분석기를 고릅니다</source>
        <translation>Chooses the lexer that splits the source into tokens</translation>
    </message>
    <message>
        <source>탭을 몇 칸마다 있는 위치까지 넓힐지 정합니다</source>
        <translation>Sets how many columns apart the tab stops are</translation>
    </message>
    <message>
        <source>결과창과 복사한 결과에서 코드의 글자 크기를 포인트로 정합니다</source>
        <translation>Sets the size of the code&apos;s letters in points, in the preview and in copies</translation>
    </message>
    <message>
        <source>클립보드로 내보낼 때 쓰는 색 테마를 고릅니다</source>
        <translation>Chooses the colour theme used when copying to the clipboard</translation>
    </message>
    <message>
        <source>소스를 고치면 잠시 뒤 저절로 변환합니다</source>
        <translation>Converts by itself shortly after the source is changed</translation>
    </message>
    <message>
        <source>창의 언어를 고릅니다. 바로 바뀝니다</source>
        <translation>Chooses the window&apos;s language. It changes at once</translation>
    </message>
    <message>
        <source>언어를 뺀 모든 설정을 처음 값으로 되돌립니다</source>
        <translation>Sets every setting but the language back to its first value</translation>
    </message>
    <message>
        <source>%1 형식의 변환 결과에서 코드 앞에 오는 HTML입니다</source>
        <translation>The HTML before the code in a result of the %1 format</translation>
    </message>
    <message>
        <source>%1 형식의 변환 결과에서 코드 뒤에 오는 HTML입니다</source>
        <translation>The HTML after the code in a result of the %1 format</translation>
    </message>
    <message>
        <source>선택한 줄</source>
        <translation>Selected lines</translation>
    </message>
    <message>
        <source>그대로 두기</source>
        <translation>Leave them as they are</translation>
    </message>
    <message>
        <source>표시하기</source>
        <translation>Mark them</translation>
    </message>
    <message>
        <source>그 줄만 변환하기</source>
        <translation>Convert them alone</translation>
    </message>
    <message>
        <source>diff는 diff로 보이기</source>
        <translation>Show diffs as diffs</translation>
    </message>
    <message>
        <source>변환할 때 소스에서 선택한 줄을 표시하거나, 그 줄만 전체 소스에서와 같은 색과 번호로 변환합니다</source>
        <translation>Marks the lines selected in the source when converting, or converts those lines alone, in the colours and numbers they have in the whole source</translation>
    </message>
    <message>
        <source>통합 diff(git diff, diff -u)로 보이는 소스는 양쪽 코드를 제 색으로, 더하고 뺀 줄을 띠로 보입니다</source>
        <translation>A source that looks like a unified diff (git diff, diff -u) shows each side's code in its colours and the added and removed lines on bands</translation>
    </message>
    <message>
        <source>clang 옵션</source>
        <translation>clang options</translation>
    </message>
    <message>
        <source>예: -DNDEBUG -I include</source>
        <translation>e.g. -DNDEBUG -I include</translation>
    </message>
    <message>
        <source>clang을 묻는 분석기가 빌드의 옵션에 더해 clang에 주는 컴파일 옵션입니다</source>
        <translation>Compile options a lexer that asks clang gives clang beside the build&apos;s own</translation>
    </message>
    <message>
        <source>인쇄할 때 테마의 배경색 그대로</source>
        <translation>Print on the theme&apos;s own background</translation>
    </message>
    <message>
        <source>어두운 테마도 종이에 배경색을 그대로 찍습니다. 끄면 밝은 종이에 읽기 좋은 색으로 찍습니다</source>
        <translation>Prints even a dark theme on its own background. Off, the paper stays light and the colours are darkened to read on it</translation>
    </message>
</context>
</TS>
