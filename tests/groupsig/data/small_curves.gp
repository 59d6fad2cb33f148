\\ Curves for generate.gp that are quick to work on and differ from curves.gp wherever they can: the
\\ primes leave most of their 256 bits zero, G1 has an even cofactor, and G3 has a = 0.
\\
\\   gp -q -f small_curves.gp generate.gp </dev/null >small_curves.rsp
setrand(1);

\\ G1: embedding degree 6, by complex multiplication with D = 67.
q = 0x6c83a1ad3afce530dae696d7;
a = 0x6c3df2b16702c68fe0e696d7;
b = 0x18d310912e2971a82c3ea577;
frobeniusTrace = -330373152630100;
h = 292;

\\ G3: of prime order.
q3 = 0xf8f9b211fb6bfb7a1e9511167;
a3 = 0x0;
b3 = 0x3;
p3 = 0xf8f9b211fb6ba15130d1fa0ad;
g3 = [0x54179b620c43e8c655148a6f9, 0xc7f99ab76cebf275685417b05];
