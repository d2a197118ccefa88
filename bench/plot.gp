# gnuplot -e "data='...'; output='...'" plot.gp
set terminal pngcairo size 800,500
set output output
set title "ns per call against list size"
set logscale xy
set xlabel "values in the list"
set ylabel "ns per call"
set key left top
set grid
plot data using 1:2 with linespoints title "bridge", \
     data using 1:3 with linespoints title "reference (forced JNI work)", \
     data using 1:4 with lines title "floor (empty native)"
