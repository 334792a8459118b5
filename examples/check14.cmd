@ECHO OFF
REM Tells whether game.con in the current directory declares version 1.4.
REM verprobe prints nothing: its errorlevel is the answer (1: yes, 0: no).
verprobe
IF ERRORLEVEL 1 GOTO v14
ECHO game.con is not version 1.4.
GOTO :EOF
:v14
ECHO game.con declares version 1.4.
