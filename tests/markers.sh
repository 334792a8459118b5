# Sourced by the test and fuzz scripts: the two marker lines' texts
# (without their line end) and the file's name, spelled out here for the
# scripts as tests/test_support.h spells them for the C++ tests, and never
# read from the program's sources: a slip there then shows as a failure.
verprobe_version_text='Velkorand Version 1.4'
verprobe_stop_text='Velkorand GAME.CON file.'
verprobe_game_file='game.con'
