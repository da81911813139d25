# The Normal levels by level number: the player model's difficulty score (breathers marked),
# par (the shortest solution), colours and holders. Written by zorvan_levelgen; run as
# gnuplot Normal.gp in this folder, or gnuplot -e "dir='FOLDER'" FOLDER/Normal.gp.
if (!exists("dir")) dir = "."
data = dir."/Normal.tsv"
set terminal pngcairo size 1200,1000 font "DejaVu Sans,11"
set output dir."/Normal.png"
set datafile separator "\t"
set multiplot layout 4,1 title "Normal: 1000 levels" font "DejaVu Sans,14"
set lmargin 12
set rmargin 3
set tmargin 0.5
set bmargin 0.5
set grid xtics ytics
set xrange [0:1001]
set format x ""
set key top left
set ylabel "difficulty score"
set yrange [0:*]
plot data using 1:2 with lines lw 1 lc rgb "#c0392b" title "score", \
     data using 1:2 every 10::9 with points pt 7 ps 0.5 lc rgb "#1f618d" title "breathers (every 10th level)"
set ylabel "par (moves)"
set yrange [0:38]
plot data using 1:7 with points pt 7 ps 0.3 lc rgb "#7d3c98" notitle
set ylabel "colours"
set yrange [0:11]
plot data using 1:8 with steps lw 2 lc rgb "#117a65" notitle
set ylabel "holders"
set xlabel "level"
set bmargin 3
set format x "%g"
set yrange [0:13]
plot data using 1:9 with steps lw 2 lc rgb "#b9770e" title "holders", \
     data using 1:10 with steps lw 2 lc rgb "#5d6d7e" title "empty holders"
unset multiplot
