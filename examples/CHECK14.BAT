@ECHO OFF
REM Tells whether GAME.CON in the current directory declares version 1.4.
REM VERPROBE prints nothing: its errorlevel is the answer (1: yes, 0: no).
VERPROBE
IF ERRORLEVEL 1 GOTO V14
ECHO GAME.CON is not version 1.4.
GOTO END
:V14
ECHO GAME.CON declares version 1.4.
:END
