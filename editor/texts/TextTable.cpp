#include "editor/texts/TextTable.h"

// The literals spell non-ASCII characters as UTF-8 escapes, so that every
// compiler reads the same bytes whatever it takes the source encoding to be.
// A "" break after an escape keeps a following letter out of the escape.
const std::array<TextPair, numTextPairs>& textPairs()
{
    static constexpr std::array<TextPair, numTextPairs> pairs { {
        // About card: heading, the three plain runs of the story, closing hint
        { "Byggt i ett b\xc3\xa5tvarv.", "Built in a boatyard." },
        { "Ljudet kommer fr\xc3\xa5n ett gammalt b\xc3\xa5tvarv vid kusten, d\xc3\xa4r vi fick l\xc3\xa5na verkstaden av ",
          "The sound comes from an old boatyard on the coast, where we borrowed the workshop from " },
        { ".\n\n"
          "Mellan skroven stod en riktig \xc3\xa4ssja, ett st\xc3\xa4" "d och hyllor fulla av kedjor, r\xc3\xb6r och gammal pl\xc3\xa5t. Vi spelade in varje bit, slag f\xc3\xb6r slag, tills hela varvet l\xc3\xa4t som ett slagverk.\n\n"
          "Sedan st\xc3\xa4mde vi metallen, l\xc3\xa4t den ringa ut i l\xc3\xa5nga rader och byggde allt annat runt klangen.\n\n",
          ".\n\n"
          "Between the hulls stood a real hearth, an anvil and shelves full of chains, pipes and old sheet metal. We recorded every piece, hit by hit, until the whole yard sounded like a drum kit.\n\n"
          "Then we tuned the metal, let it ring out in long rows and built everything else around the sound.\n\n" },
        { "\xc3\xa4r smedjan i TRUMSALONGEN-familjen: fyra smeder som sl\xc3\xa5r skeva euklidiska m\xc3\xb6nster p\xc3\xa5 gl\xc3\xb6" "dande metall, aldrig riktigt i takt men alltid p\xc3\xa5 ettan.",
          "is the forge of the TRUMSALONGEN family: four smiths striking skewed euclidean patterns on glowing metal, never quite in time but always landing on the one." },
        { "Klicka f\xc3\xb6r att st\xc3\xa4nga", "Click to close" },

        // Material names
        { "ST\xc3\x85L", "STEEL" },
        { "GJUTJ\xc3\x84RN", "CAST IRON" },
        { "PL\xc3\x85T", "SHEET METAL" },
        { "R\xc3\x96R", "PIPE" },
        { "KEDJA", "CHAIN" },
        { "ACKORD", "CHORD" },

        // Anvil descriptions, in index order
        { "Klar klocka. L\xc3\xa5ng klang, glittrande toppar", "Clear bell. Long ring, glittering highs" },
        { "M\xc3\xb6rkt och tungt. Ett st\xc3\xa4" "d som klonkar", "Dark and heavy. An anvil that clonks" },
        { "Skramlig pl\xc3\xa5t. T\xc3\xa4ta, ost\xc3\xa4mda toner, n\xc3\xa4stan gong",
          "Rattling sheet metal. Dense, untuned tones, almost a gong" },
        { "St\xc3\xa4mt r\xc3\xb6r. Ren grundton, bra till bas", "Tuned pipe. Clean fundamental, good for bass" },
        { "Str\xc3\xa4ng av st\xc3\xa5l. Kn\xc3\xa4pp som en st\xc3\xa5lstr\xc3\xa4ng",
          "Steel string. Plucked like a steel string" },
        { "Ett helt ackord i st\xc3\xa4" "det. Varje slag blir en dub-stab",
          "A whole chord in the anvil. Every hit becomes a dub stab" },

        // Hammer names
        { "H\xc3\x85RD", "HARD" },
        { "MJUK", "SOFT" },
        { "GNISTA", "SPARK" },
        { "B\xc3\x84LG", "BELLOWS" },

        // Hammer descriptions, in index order
        { "St\xc3\xa5lhammare: h\xc3\xa5rt, ljust anslag", "Steel hammer: hard, bright attack" },
        { "Klubba: mjukt, runt anslag", "Mallet: soft, round attack" },
        { "Gnistburst: brusigt och krispigt, v\xc3\xa4" "cker allt",
          "Spark burst: noisy and crisp, wakes everything" },
        { "Bl\xc3\xa5sb\xc3\xa4lg: toner som andas och st\xc3\xa5r kvar",
          "Bellows: tones that breathe and linger" },

        // Team names
        { "ENSAM", "ALONE" },
        { "LAG A", "TEAM A" },
        { "LAG B", "TEAM B" },

        // Scale names
        { "Moll", "Minor" },
        { "Frygisk", "Phrygian" },
        { "Dorisk", "Dorian" },
        { "Moll penta", "Minor penta" },
        { "Harmonisk moll", "Harmonic minor" },
        { "Kvinter", "Fifths" },
        { "Oktaver", "Octaves" },
        { "Dur", "Major" },
        { "Kromatisk", "Chromatic" },

        // Chord names ("Kvart" and "Sus" read the same in both languages)
        { "Moll7", "Minor7" },
        { "Moll9", "Minor9" },
        { "Dubstab", "Dub stab" },
        { "Kvint", "Fifth" },
        { "Dur7", "Major7" },
        { "Moll11", "Minor11" },

        // Downbeat periods
        { "ETTAN AV", "THE ONE OFF" },
        { "varje takt", "every bar" },
        { "var 2:a takt", "every 2nd bar" },
        { "var 4:e takt", "every 4th bar" },
        { "var 8:e takt", "every 8th bar" },

        // Keyboard modes
        { "TRANSPONERA", "TRANSPOSE" },
        { "SPELA", "PLAY" },
        { "AV", "OFF" },

        // Echo times (the others, and every step rate, read the same)
        { "1/8 punkt", "1/8 dotted" },
        { "1/4 punkt", "1/4 dotted" },

        // Parameter names ("Grundton" is also the root box's tooltip)
        { "Steg", "Steps" },
        { "Slag", "Hits" },
        { "Takt", "Rate" },
        { "Oktav", "Octave" },
        { "Studs", "Bounce" },
        { "Glid", "Glide" },
        { "Skala", "Scale" },
        { "Grundton", "Root" },
        { "Ettan", "The one" },
        { "Slinga", "Loop" },
        { "Kaos", "Chaos" },
        { "Rost", "Rust" },
        { "Eko", "Echo" },
        { "Rum", "Room" },
        { "Volym", "Volume" },

        // MIDI drag source
        { "Dra in ringarnas m\xc3\xb6nster (4 takter MIDI, ett sp\xc3\xa5r per smed) i Bitwig och spela dem med vilken synt som helst",
          "Drag the rings' patterns (4 bars of MIDI, one track per smith) into your DAW and play them with any synth" },
        { "DRA MIDI \xe2\x86\x93", "DRAG MIDI \xe2\x86\x93" },

        // Ring view
        { "Klicka p\xc3\xa5 en ring f\xc3\xb6r att v\xc3\xa4lja smed. Dra runt f\xc3\xb6r att vrida, rulla f\xc3\xb6r fler eller f\xc3\xa4rre slag",
          "Click a ring to select a smith. Drag around to turn, scroll for more or fewer hits" },
        { "ETTAN NU", "THE ONE NOW" },
        { "ETTAN OM", "THE ONE IN" },
        { "SL\xc3\x84" "CK", "QUENCH" },
        { "\xc3\x84SSJAN", "THE HEARTH" },
        { "H\xc3\x84RDNING", "HARDENING" },
        { "H\xc3\x84RDAD", "HARDENED" },
        { "Starta transporten s\xc3\xa5 b\xc3\xb6rjar smederna sl\xc3\xa5",
          "Start the transport and the smiths start hammering" },

        // Smith panels: title word and box tooltips
        { "SMED", "SMITH" },
        { "Hur fort smeden sl\xc3\xa5r", "How fast the smith hits" },
        { "Smeder i samma lag turas om att sl\xc3\xa5, som tv\xc3\xa5 smeder vid samma st\xc3\xa4" "d",
          "Smiths in the same team take turns hitting, like two smiths at the same anvil" },

        // Smith knob tooltips, in knob order
        { "Hur m\xc3\xa5nga steg ringen har (1-16)", "How many steps the ring has (1-16)" },
        { "Hur m\xc3\xa5nga av stegen som sl\xc3\xa5s. Sprids j\xc3\xa4mnt: euklidiskt",
          "How many of the steps are hit. Spread evenly: euclidean" },
        { "Vrider m\xc3\xb6nstret ett steg i taget", "Turns the pattern one step at a time" },
        { "Hur l\xc3\xa5ng tonslingan \xc3\xa4r. Annan l\xc3\xa4ngd \xc3\xa4n slagen: tonerna glider is\xc3\xa4r och m\xc3\xb6ts p\xc3\xa5 ettan",
          "How long the note loop is. A length other than the hits: the notes drift apart and meet on the one" },
        { "Hur m\xc3\xa5nga skalsteg slingan f\xc3\xa5r anv\xc3\xa4nda", "How many scale steps the loop may use" },
        { "Oktav upp eller ner", "Octave up or down" },
        { "Hur l\xc3\xa4nge metallen ringer", "How long the metal rings" },
        { "M\xc3\xb6rk eller ljus klang", "Dark or bright tone" },
        { "Hammaren studsar p\xc3\xa5 st\xc3\xa4" "det: allt t\xc3\xa4tare, allt svagare",
          "The hammer bounces on the anvil: ever faster, ever softer" },
        { "Slaget studsar vidare till n\xc3\xa4sta smed", "The hit bounces on to the next smith" },
        { "Tonerna glider in i varandra", "The notes glide into each other" },
        { "V\xc3\xa4nster eller h\xc3\xb6ger", "Left or right" },
        { "Smedens volym", "The smith's volume" },

        // Smith knob labels ("KEDJA" is the material name's pair; "PAN" reads the same)
        { "STEG", "STEPS" },
        { "SLAG", "HITS" },
        { "VRID", "TURN" },
        { "TONER", "NOTES" },
        { "OMF\xc3\x85NG", "RANGE" },
        { "OKTAV", "OCTAVE" },
        { "KLANG", "TONE" },
        { "LJUS", "BRIGHT" },
        { "STUDS", "BOUNCE" },
        { "GLID", "GLIDE" },
        { "NIV\xc3\x85", "LEVEL" },

        // Smith dice
        { "Slumpa den h\xc3\xa4r smeden", "Randomize this smith" },

        // Main panel: preset placeholder, HÄRDA, volume, choice-box tooltips
        { "Eget l\xc3\xa4ge", "Custom" },
        { "H\xc3\x84RDA", "HARDEN" },
        { "Fryser tonslingorna som de l\xc3\xa5ter nu: inget D\xc3\x89J\xc3\x80 VU-byte och inget kaos. Skruva p\xc3\xa5 GL\xc3\x96" "D utan att melodierna \xc3\xa4ndras",
          "Freezes the note loops as they sound now: no D\xc3\x89J\xc3\x80 VU swaps and no chaos. Turn GLOW without the melodies changing" },
        { "VOLYM", "VOLUME" },
        { "Skalan alla smeder spelar i. Tonerna kan aldrig hamna fel",
          "The scale all smiths play in. The notes can never land wrong" },
        { "Ackordet i ACKORD-st\xc3\xa4" "det: varje slag blir en dub-stab",
          "The chord in the CHORD anvil: every hit becomes a dub stab" },
        { "Var N:e takt samlas alla ringar och slingor p\xc3\xa5 ettan. Hur skevt det \xc3\xa4n g\xc3\xa5r landar det d\xc3\xa4r",
          "Every Nth bar all rings and loops gather on the one. However skewed it gets, it lands there" },
        { "Klaviaturen: TRANSPONERA flyttar smedjan (flera tangenter = ackordet), SPELA spelar en smed direkt",
          "The keyboard: TRANSPOSE moves the forge (several keys = the chord), PLAY plays a smith directly" },
        { "Vilken smed klaviaturen spelar i l\xc3\xa4get SPELA", "Which smith the keyboard plays in PLAY mode" },

        // Main panel macro knobs: labels, then tooltips in knob order
        { "KAOS", "CHAOS" },
        { "SYMPATI", "SYMPATHY" },
        { "GNISTOR", "SPARKS" },
        { "ROST", "RUST" },
        { "L\xc3\xa5ser tonslingorna. 100 % = samma melodi varje period, l\xc3\xa4gre = toner byts ut h\xc3\xa4r och d\xc3\xa4r",
          "Locks the note loops. 100 % = the same melody every period, lower = notes are swapped here and there" },
        { "Slag faller bort, toner hoppar en oktav, anslagen lever",
          "Hits drop out, notes jump an octave, the attacks live" },
        { "De andra st\xc3\xa4" "den ringer svagt med, som str\xc3\xa4ngarna p\xc3\xa5 en sitar",
          "The other anvils ring along softly, like the strings on a sitar" },
        { "H\xc3\xa5rda slag sprutar metallgnistor i stereo", "Hard hits spray metal sparks in stereo" },
        { "Metallen doppas i vatten efter varje slag: klangen kv\xc3\xa4vs och fr\xc3\xa4ser",
          "The metal is dipped in water after every hit: the ring is choked and hisses" },
        { "Rost och \xc3\xa4rg: lite ost\xc3\xa4mt, dovare, kortare",
          "Rust and verdigris: a little untuned, duller, shorter" },
        { "Ren sub-bas som f\xc3\xb6ljer smed 1", "Clean sub bass that follows smith 1" },

        // Main panel forge knobs and echo-time box: labels, then tooltips
        { "HAMMARE", "HAMMER" },
        { "GL\xc3\x96" "D", "GLOW" },
        { "EKO", "ECHO" },
        { "RUM", "ROOM" },
        { "T\xc3\xa4tare och h\xc3\xa5rdare: fler slag, h\xc3\xa5rdare hammare, mer gnistor. Mitten = som ringarna st\xc3\xa5r",
          "Denser and harder: more hits, harder hammers, more sparks. Middle = as the rings are" },
        { "Metallen hettas upp: l\xc3\xa4ngre och ljusare klang, och \xc3\xa4ssjan m\xc3\xa4ttar ljudet",
          "The metal heats up: longer and brighter ring, and the hearth saturates the sound" },
        { "Dub-eko som studsar mellan h\xc3\xb6ger och v\xc3\xa4nster och m\xc3\xb6rknar",
          "Dub echo that bounces between right and left and darkens" },
        { "Smedjans rum", "The forge's room" },
        { "Ekots l\xc3\xa4ngd, synkat till tempot", "The echo length, synced to tempo" },

        // Main panel sections and MIDI gestures
        { "euklidisk smedja", "euclidean forge" },
        { "SMEDJAN", "THE FORGE" },
        { "skala, minne och metall", "scale, memory and metal" },
        { "makron och rum", "macros and room" },
        { "MIDI-GESTER", "MIDI GESTURES" },
        { "C0  SL\xc3\x84" "CK", "C0  QUENCH" },
        { "D0  \xc3\x84SSJAN", "D0  HEARTH" },
        { "D#0 H\xc3\x84RDNING", "D#0 HARDENING" },
        { "C2+ klaviatur", "C2+ keyboard" },

        // Main panel dice
        { "Slumpa en helt ny smedja", "Randomize a whole new forge" },
        { "ALLT", "ALL" },
        { "Nya tonslingor, samma rytmer och ljud", "New note loops, same rhythms and sounds" },
        { "NY SLINGA", "NEW LOOP" },
    } };
    return pairs;
}
