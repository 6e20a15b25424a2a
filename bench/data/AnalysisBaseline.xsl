<?xml version="1.0" encoding="UTF-8"?>
<!--
  The page of one class, made from its analysis document (root element each-analyzed-data).

  What the reader gets: the event and the class, links to the pages of every class, the results
  table, a chart of the time lost on every leg, and the split table with the best lap of each leg
  and the large misses marked. Static HTML5 and CSS: no script, no web fonts, nothing fetched.
  The header row of the split table stays in view while it scrolls; on a phone the tables scroll
  sideways under a fixed name column; in print every table is laid out in full on landscape pages.

  Times come as h:nn:ss and are shown without a zero hour (0:01:49 shows as 1:49). The marks "-",
  ">" and "X" (no time, skipped control, disqualified leg) are shown as they stand.
  XSLT 1.0 without extensions, so any processor can apply it.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:key name="laps-of-leg" match="lap" use="@index"/>

  <!-- A miss counts as large from this many seconds on, or from a fifth of the lap when it is at
       least the smaller figure. -->
  <xsl:variable name="large-miss" select="60"/>
  <xsl:variable name="large-miss-least" select="20"/>

  <xsl:variable name="data" select="/each-analyzed-data"/>
  <xsl:variable name="leg-count" select="number($data/@controls) + 1"/>
  <xsl:variable name="winner-seconds">
    <xsl:call-template name="seconds">
      <xsl:with-param name="text" select="$data/runner[contains(@result, ':')][1]/@result"/>
    </xsl:call-template>
  </xsl:variable>

  <xsl:template match="/">
    <xsl:text disable-output-escaping="yes">&lt;!DOCTYPE html&gt;</xsl:text>
    <xsl:apply-templates select="each-analyzed-data"/>
  </xsl:template>

  <xsl:template match="each-analyzed-data">
    <html lang="en">
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <meta name="viewport" content="width=device-width, initial-scale=1"/>
        <meta name="generator" content="VeskExportHtml"/>
        <title>
          <xsl:value-of select="@data-set-name"/>
          <xsl:if test="string(@event-name)">
            <xsl:text> · </xsl:text>
            <xsl:value-of select="@event-name"/>
          </xsl:if>
        </title>
        <style>
          <xsl:call-template name="css"/>
        </style>
      </head>
      <body>
        <header class="page">
          <p class="event">
            <span class="event-name"><xsl:value-of select="@event-name"/></span>
            <xsl:if test="string(@event-date)">
              <span class="event-date"><xsl:value-of select="@event-date"/></span>
            </xsl:if>
            <xsl:if test="string(@terrain)">
              <span class="terrain"><xsl:value-of select="@terrain"/></span>
            </xsl:if>
          </p>
          <h1><xsl:value-of select="@data-set-name"/></h1>
          <p class="facts">
            <xsl:if test="number(@length) &gt; 0">
              <span><xsl:value-of select="format-number(@length div 1000, '0.0')"/> km</span>
            </xsl:if>
            <xsl:if test="number(@climb) &gt; 0">
              <span><xsl:value-of select="@climb"/> m climb</span>
            </xsl:if>
            <span><xsl:value-of select="@controls"/> controls</span>
            <span><xsl:value-of select="@runners"/> runners</span>
          </p>
        </header>
        <xsl:if test="class">
          <nav class="classes" aria-label="Classes">
            <ul>
              <xsl:apply-templates select="class"/>
            </ul>
          </nav>
        </xsl:if>
        <main>
          <section aria-labelledby="results-title">
            <h2 id="results-title">Results</h2>
            <div class="scroll fit">
              <table id="results" class="results">
                <thead>
                  <tr>
                    <th scope="col" class="num">#</th>
                    <th scope="col" class="name">Name</th>
                    <th scope="col" class="club">Club</th>
                    <th scope="col" class="num">Result</th>
                    <th scope="col" class="num">Behind</th>
                    <th scope="col" class="num" title="Own pace against the best runners, in percent">Cruise speed</th>
                    <th scope="col" class="num" title="Time lost in misses, in percent of the result">Miss rate</th>
                    <th scope="col" class="num">Time lost</th>
                    <th scope="col" class="num">Without misses</th>
                    <th scope="col" class="spark">Time lost per leg</th>
                  </tr>
                </thead>
                <tbody>
                  <xsl:apply-templates select="runner" mode="result"/>
                </tbody>
              </table>
            </div>
          </section>
          <section aria-labelledby="chart-title">
            <h2 id="chart-title">Time lost per leg</h2>
            <xsl:call-template name="chart"/>
          </section>
          <section aria-labelledby="splits-title">
            <h2 id="splits-title">Split times</h2>
            <p class="legend">
              <span>In each cell: split time (rank), lap time (rank), <span class="key-miss">time lost</span></span>
              <span class="best">best lap of the leg</span>
              <span class="large">large miss (1:00 or more, or a fifth of the lap)</span>
              <span>&gt; skipped control</span>
            </p>
            <div class="scroll tall">
              <table id="splits" class="splits">
                <thead>
                  <tr>
                    <th scope="col" class="name">Name</th>
                    <xsl:call-template name="leg-headers"/>
                  </tr>
                </thead>
                <tbody>
                  <xsl:apply-templates select="runner" mode="splits"/>
                </tbody>
              </table>
            </div>
          </section>
        </main>
        <footer>
          <p>
            <xsl:text>Cruise speed: the runner's pace on the legs without a miss, against the best runners of the class (100 = their pace). Time lost: the estimated time lost in misses. Made with VeskExportHtml.</xsl:text>
          </p>
        </footer>
      </body>
    </html>
  </xsl:template>

  <!-- Links to the pages of every class. -->
  <xsl:template match="class">
    <li>
      <a>
        <xsl:attribute name="href">
          <xsl:text>./</xsl:text>
          <xsl:call-template name="percent-encode">
            <xsl:with-param name="text" select="@file-name"/>
          </xsl:call-template>
          <xsl:text>.htm</xsl:text>
        </xsl:attribute>
        <xsl:if test="@class-name = $data/@data-set-name">
          <xsl:attribute name="aria-current">page</xsl:attribute>
        </xsl:if>
        <xsl:value-of select="@class-name"/>
      </a>
    </li>
  </xsl:template>

  <!-- A page name as the path of a link: "%", "#" and "?" percent-encoded, so that the name is
       read as a file name whatever it holds; the serializer encodes what else a path cannot
       carry. Halving keeps the recursion shallow for long names. -->
  <xsl:template name="percent-encode">
    <xsl:param name="text"/>
    <xsl:variable name="length" select="string-length($text)"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, '%') or contains($text, '#') or contains($text, '?'))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:when test="$length = 1">
        <xsl:choose>
          <xsl:when test="$text = '%'">%25</xsl:when>
          <xsl:when test="$text = '#'">%23</xsl:when>
          <xsl:otherwise>%3F</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor($length div 2)"/>
        <xsl:call-template name="percent-encode">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
        </xsl:call-template>
        <xsl:call-template name="percent-encode">
          <xsl:with-param name="text" select="substring($text, $half + 1)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One row of the results table. -->
  <xsl:template match="runner" mode="result">
    <tr>
      <td class="num rank"><xsl:value-of select="@rank"/></td>
      <th scope="row" class="name">
        <xsl:value-of select="@runner-name"/>
        <xsl:if test="string(@club-name)">
          <span class="club-below"><xsl:value-of select="@club-name"/></span>
        </xsl:if>
      </th>
      <td class="club"><xsl:value-of select="@club-name"/></td>
      <td class="num result">
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@result"/>
        </xsl:call-template>
      </td>
      <td class="num behind">
        <xsl:if test="contains(@result, ':') and $winner-seconds &gt; 0">
          <xsl:variable name="own">
            <xsl:call-template name="seconds">
              <xsl:with-param name="text" select="@result"/>
            </xsl:call-template>
          </xsl:variable>
          <xsl:if test="$own &gt; $winner-seconds">
            <xsl:text>+</xsl:text>
            <xsl:call-template name="clock">
              <xsl:with-param name="seconds" select="$own - $winner-seconds"/>
            </xsl:call-template>
          </xsl:if>
        </xsl:if>
      </td>
      <td class="num"><xsl:value-of select="@cruise-speed"/></td>
      <td class="num">
        <xsl:value-of select="@miss-rate"/>
        <xsl:if test="contains(@miss-rate, '.')">%</xsl:if>
      </td>
      <td class="num">
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@total-miss-time"/>
        </xsl:call-template>
      </td>
      <td class="num">
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@result-without-miss"/>
        </xsl:call-template>
      </td>
      <td class="spark">
        <xsl:if test="lap[contains(@miss-time, ':')]">
          <xsl:call-template name="sparkline"/>
        </xsl:if>
      </td>
    </tr>
  </xsl:template>

  <!-- A small bar chart of one runner's time lost on every leg, on a fixed scale of three minutes. -->
  <xsl:template name="sparkline">
    <svg class="sparkline" viewBox="0 0 {$leg-count * 4} 20" width="{$leg-count * 4}" height="20"
         preserveAspectRatio="none" aria-hidden="true">
      <line x1="0" y1="19.5" x2="{$leg-count * 4}" y2="19.5" class="axis"/>
      <xsl:for-each select="lap[contains(@miss-time, ':')]">
        <xsl:variable name="m" select="string(@miss-time)"/>
        <xsl:variable name="miss" select="not(starts-with($m, '-')) * (substring-before($m, ':') * 3600 + substring(substring-after($m, ':'), 1, 2) * 60 + substring(substring-after($m, ':'), 4, 2))"/>
        <xsl:if test="$miss &gt; 0">
          <xsl:variable name="h" select="($miss &gt;= 180) * 19 + not($miss &gt;= 180) * round(10 + $miss) div 10"/>
          <rect x="{(@index - 1) * 4 + 0.5}" y="{19 - $h}" width="3" height="{$h}">
            <xsl:if test="$miss &gt;= $large-miss">
              <xsl:attribute name="class">large</xsl:attribute>
            </xsl:if>
          </rect>
        </xsl:if>
      </xsl:for-each>
    </svg>
  </xsl:template>

  <xsl:template name="leg-headers">
    <xsl:param name="leg" select="1"/>
    <xsl:if test="$leg &lt;= $leg-count">
      <th scope="col" class="leg">
        <xsl:choose>
          <xsl:when test="$leg = $leg-count">F</xsl:when>
          <xsl:otherwise><xsl:value-of select="$leg"/></xsl:otherwise>
        </xsl:choose>
      </th>
      <xsl:call-template name="leg-headers">
        <xsl:with-param name="leg" select="$leg + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- One row of the split table: the runner, then one cell per leg. -->
  <xsl:template match="runner" mode="splits">
    <tr>
      <th scope="row" class="name">
        <span class="rank"><xsl:value-of select="@rank"/></span>
        <xsl:text> </xsl:text>
        <span class="runner"><xsl:value-of select="@runner-name"/></span>
        <span class="result">
          <xsl:call-template name="show-time">
            <xsl:with-param name="text" select="@result"/>
          </xsl:call-template>
        </span>
      </th>
      <xsl:apply-templates select="lap" mode="splits"/>
    </tr>
  </xsl:template>

  <!-- The two figures of a cell are read in place as numbers: a page holds a cell for every leg
       of every runner, and a template call per figure would make a tree fragment for each. -->
  <xsl:template match="lap" mode="splits">
    <xsl:variable name="m" select="string(@miss-time)"/>
    <xsl:variable name="miss" select="not(starts-with($m, '-')) * (substring-before($m, ':') * 3600 + substring(substring-after($m, ':'), 1, 2) * 60 + substring(substring-after($m, ':'), 4, 2))"/>
    <xsl:variable name="t" select="string(@lap-time)"/>
    <xsl:variable name="lap" select="substring-before($t, ':') * 3600 + substring(substring-after($t, ':'), 1, 2) * 60 + substring(substring-after($t, ':'), 4, 2)"/>
    <xsl:variable name="is-large" select="$miss &gt;= $large-miss or ($miss &gt;= $large-miss-least and $miss * 5 &gt;= $lap)"/>
    <td>
      <xsl:attribute name="class">
        <xsl:text>leg</xsl:text>
        <xsl:if test="@lap-rank = '1'"> best</xsl:if>
        <xsl:if test="$is-large"> large</xsl:if>
      </xsl:attribute>
      <span class="split">
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@split-time"/>
        </xsl:call-template>
        <xsl:call-template name="show-rank">
          <xsl:with-param name="rank" select="@split-rank"/>
        </xsl:call-template>
      </span>
      <span class="lap">
        <xsl:call-template name="show-time">
          <xsl:with-param name="text" select="@lap-time"/>
        </xsl:call-template>
        <xsl:call-template name="show-rank">
          <xsl:with-param name="rank" select="@lap-rank"/>
        </xsl:call-template>
      </span>
      <span class="miss">
        <xsl:choose>
          <xsl:when test="$miss &gt; 0">
            <xsl:text>+</xsl:text>
            <xsl:call-template name="clock">
              <xsl:with-param name="seconds" select="$miss"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>&#160;</xsl:otherwise>
        </xsl:choose>
      </span>
    </td>
  </xsl:template>

  <xsl:template name="show-rank">
    <xsl:param name="rank"/>
    <xsl:if test="string($rank) and $rank != '-'">
      <span class="r"><xsl:value-of select="concat('(', $rank, ')')"/></span>
    </xsl:if>
  </xsl:template>

  <!-- The chart of the class: for every leg the average time lost by the runners with a miss
       figure on it, on a scale of whole minutes or parts of them. -->
  <xsl:template name="chart">
    <xsl:variable name="averages">
      <xsl:call-template name="leg-averages"/>
    </xsl:variable>
    <xsl:variable name="top">
      <xsl:call-template name="list-maximum">
        <xsl:with-param name="list" select="string($averages)"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="step">
      <xsl:choose>
        <xsl:when test="$top &lt;= 50">10</xsl:when>
        <xsl:when test="$top &lt;= 75">15</xsl:when>
        <xsl:when test="$top &lt;= 150">30</xsl:when>
        <xsl:when test="$top &lt;= 300">60</xsl:when>
        <xsl:when test="$top &lt;= 600">120</xsl:when>
        <xsl:otherwise><xsl:value-of select="ceiling($top div 300) * 60"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="scale-top" select="ceiling($top div $step) * $step + $step * ($top = 0)"/>
    <xsl:variable name="width" select="48 + $leg-count * 28"/>
    <figure id="chart" class="chart">
      <svg viewBox="0 0 {$width} 200" width="{$width}" height="200" role="img"
           aria-labelledby="chart-caption">
        <xsl:call-template name="chart-grid">
          <xsl:with-param name="value" select="0"/>
          <xsl:with-param name="step" select="$step"/>
          <xsl:with-param name="scale-top" select="$scale-top"/>
          <xsl:with-param name="width" select="$width"/>
        </xsl:call-template>
        <xsl:call-template name="chart-bars">
          <xsl:with-param name="list" select="string($averages)"/>
          <xsl:with-param name="leg" select="1"/>
          <xsl:with-param name="scale-top" select="$scale-top"/>
          <xsl:with-param name="top" select="$top"/>
        </xsl:call-template>
      </svg>
      <figcaption id="chart-caption">
        <xsl:text>Average time lost on each leg by the runners of </xsl:text>
        <xsl:value-of select="@data-set-name"/>
        <xsl:text>. The highest bar marks the leg that cost the class the most.</xsl:text>
      </figcaption>
    </figure>
  </xsl:template>

  <!-- "a b c ... " with the average miss of every leg in whole seconds. -->
  <xsl:template name="leg-averages">
    <xsl:param name="leg" select="1"/>
    <xsl:if test="$leg &lt;= $leg-count">
      <xsl:variable name="laps" select="key('laps-of-leg', string($leg))[contains(@miss-time, ':')]"/>
      <xsl:variable name="sum">
        <xsl:call-template name="sum-seconds">
          <xsl:with-param name="nodes" select="$laps"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:choose>
        <xsl:when test="count($laps) &gt; 0">
          <xsl:value-of select="round($sum div count($laps))"/>
        </xsl:when>
        <xsl:otherwise>0</xsl:otherwise>
      </xsl:choose>
      <xsl:text> </xsl:text>
      <xsl:call-template name="leg-averages">
        <xsl:with-param name="leg" select="$leg + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The sum of the miss times of the nodes, halving the set so that deep classes stay shallow. -->
  <xsl:template name="sum-seconds">
    <xsl:param name="nodes"/>
    <xsl:variable name="n" select="count($nodes)"/>
    <xsl:choose>
      <xsl:when test="$n = 0">0</xsl:when>
      <xsl:when test="$n = 1">
        <xsl:call-template name="seconds">
          <xsl:with-param name="text" select="$nodes/@miss-time"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor($n div 2)"/>
        <xsl:variable name="a">
          <xsl:call-template name="sum-seconds">
            <xsl:with-param name="nodes" select="$nodes[position() &lt;= $half]"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="b">
          <xsl:call-template name="sum-seconds">
            <xsl:with-param name="nodes" select="$nodes[position() &gt; $half]"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:value-of select="$a + $b"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="list-maximum">
    <xsl:param name="list"/>
    <xsl:param name="best" select="0"/>
    <xsl:choose>
      <xsl:when test="contains($list, ' ')">
        <xsl:variable name="head" select="number(substring-before($list, ' '))"/>
        <xsl:call-template name="list-maximum">
          <xsl:with-param name="list" select="substring-after($list, ' ')"/>
          <xsl:with-param name="best" select="$best * ($best &gt;= $head) + $head * ($head &gt; $best)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$best"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="chart-grid">
    <xsl:param name="value"/>
    <xsl:param name="step"/>
    <xsl:param name="scale-top"/>
    <xsl:param name="width"/>
    <xsl:if test="$value &lt;= $scale-top">
      <xsl:variable name="y" select="170 - 150 * $value div $scale-top"/>
      <line x1="44" y1="{$y}" x2="{$width - 4}" y2="{$y}">
        <xsl:attribute name="class">
          <xsl:choose>
            <xsl:when test="$value = 0">axis</xsl:when>
            <xsl:otherwise>grid</xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
      </line>
      <text x="40" y="{$y + 4}" class="tick" text-anchor="end">
        <xsl:call-template name="clock">
          <xsl:with-param name="seconds" select="$value"/>
        </xsl:call-template>
      </text>
      <xsl:call-template name="chart-grid">
        <xsl:with-param name="value" select="$value + $step"/>
        <xsl:with-param name="step" select="$step"/>
        <xsl:with-param name="scale-top" select="$scale-top"/>
        <xsl:with-param name="width" select="$width"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="chart-bars">
    <xsl:param name="list"/>
    <xsl:param name="leg"/>
    <xsl:param name="scale-top"/>
    <xsl:param name="top"/>
    <xsl:if test="contains($list, ' ')">
      <xsl:variable name="value" select="number(substring-before($list, ' '))"/>
      <xsl:variable name="h" select="150 * $value div $scale-top"/>
      <xsl:variable name="x" select="48 + ($leg - 1) * 28"/>
      <g>
        <rect x="{$x + 4}" y="{170 - $h}" width="20" height="{$h}">
          <xsl:attribute name="class">
            <xsl:text>bar</xsl:text>
            <xsl:if test="$value = $top and $top &gt; 0"> worst</xsl:if>
          </xsl:attribute>
          <title>
            <xsl:text>Leg </xsl:text>
            <xsl:value-of select="$leg"/>
            <xsl:text>: </xsl:text>
            <xsl:call-template name="clock">
              <xsl:with-param name="seconds" select="$value"/>
            </xsl:call-template>
            <xsl:text> lost on average</xsl:text>
          </title>
        </rect>
        <text x="{$x + 14}" y="186" class="leg-label" text-anchor="middle">
          <xsl:choose>
            <xsl:when test="$leg = $leg-count">F</xsl:when>
            <xsl:otherwise><xsl:value-of select="$leg"/></xsl:otherwise>
          </xsl:choose>
        </text>
        <xsl:if test="$value &gt; 0">
          <text x="{$x + 14}" y="{166 - $h}" class="value" text-anchor="middle">
            <xsl:call-template name="clock">
              <xsl:with-param name="seconds" select="$value"/>
            </xsl:call-template>
          </text>
        </xsl:if>
      </g>
      <xsl:call-template name="chart-bars">
        <xsl:with-param name="list" select="substring-after($list, ' ')"/>
        <xsl:with-param name="leg" select="$leg + 1"/>
        <xsl:with-param name="scale-top" select="$scale-top"/>
        <xsl:with-param name="top" select="$top"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- Seconds of a time text h:nn:ss (or m:ss); 0 for the marks and anything unreadable. -->
  <xsl:template name="seconds">
    <xsl:param name="text"/>
    <xsl:variable name="rest" select="substring-after($text, ':')"/>
    <xsl:variable name="value">
      <xsl:choose>
        <xsl:when test="starts-with($text, '-') or not(contains($text, ':'))">0</xsl:when>
        <xsl:when test="contains($rest, ':')">
          <xsl:value-of select="substring-before($text, ':') * 3600 + substring-before($rest, ':') * 60 + substring-after($rest, ':')"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="substring-before($text, ':') * 60 + $rest"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string(number($value)) = 'NaN'">0</xsl:when>
      <xsl:otherwise><xsl:value-of select="$value"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- m:ss, or h:mm:ss from an hour on. -->
  <xsl:template name="clock">
    <xsl:param name="seconds"/>
    <xsl:variable name="s" select="round($seconds)"/>
    <xsl:choose>
      <xsl:when test="$s &gt;= 3600">
        <xsl:value-of select="concat(floor($s div 3600), ':', format-number(floor($s div 60) mod 60, '00'), ':', format-number($s mod 60, '00'))"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat(floor($s div 60), ':', format-number($s mod 60, '00'))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A time text of the document as a reader wants it: "0:01:49" as "1:49", "0:41:26" as "41:26";
       marks and other texts as they stand. -->
  <xsl:template name="show-time">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="starts-with($text, '0:') and string-length($text) = 7">
        <xsl:variable name="minutes" select="substring($text, 3, 2)"/>
        <xsl:choose>
          <xsl:when test="starts-with($minutes, '0')">
            <xsl:value-of select="substring($text, 4)"/>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="substring($text, 3)"/></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="css">
    <xsl:text>
:root {
  --ink: #1d2428; --muted: #5b6670; --line: #d5dbe0; --head: #eef2f4; --zebra: #f7f9fa;
  --accent: #0b6e4f; --best-bg: #d8f1e4; --best-ink: #075238; --miss-bg: #fde2df; --miss-ink: #a1231a;
  --bar: #6b8fa6; --bar-worst: #c2412d;
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0 auto; padding: 0.75rem; max-width: 90rem; color: var(--ink); background: #fff;
  font: 15px/1.4 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "Hiragino Sans",
    "Noto Sans CJK JP", "IPAGothic", "IPAPGothic", "Yu Gothic", Meiryo, sans-serif;
}
h1 { margin: 0.1rem 0 0.2rem; font-size: 1.8rem; line-height: 1.2; }
h2 { margin: 1.6rem 0 0.5rem; font-size: 1.2rem; }
header.page .event { margin: 0; color: var(--muted); }
header.page .event span + span::before, header.page .facts span + span::before { content: " · "; }
header.page .event-name { font-weight: 600; color: var(--ink); }
header.page .facts { margin: 0; color: var(--muted); }
nav.classes ul { display: flex; flex-wrap: wrap; gap: 0.35rem; margin: 0.8rem 0 0; padding: 0; list-style: none; }
nav.classes a {
  display: inline-block; padding: 0.3rem 0.7rem; border: 1px solid var(--line); border-radius: 1rem;
  color: var(--accent); text-decoration: none; white-space: nowrap;
}
nav.classes a:hover, nav.classes a:focus { border-color: var(--accent); }
nav.classes a[aria-current="page"] { background: var(--accent); border-color: var(--accent); color: #fff; font-weight: 600; }
.scroll { overflow: auto; border: 1px solid var(--line); border-radius: 4px; }
.scroll.tall, .scroll.fit { max-height: 85vh; }
@media (min-width: 64rem) {
  /* Wide enough for the results: the table scrolls with the page and its header sticks to the window. */
  .scroll.fit { overflow: visible; max-height: none; }
}
table { border-collapse: separate; border-spacing: 0; font-variant-numeric: tabular-nums; width: 100%; }
th, td { padding: 0.3rem 0.5rem; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top; }
thead th {
  position: sticky; top: 0; z-index: 2; background: var(--head); font-weight: 600; font-size: 0.85rem;
  white-space: nowrap; border-bottom: 2px solid #aab4bc;
}
tbody tr:nth-child(even) > * { background: var(--zebra); }
tbody tr:nth-child(odd) > * { background: #fff; }
tbody tr:hover > * { background: #eaf3ef; }
.num { text-align: right; white-space: nowrap; }
th.name { font-weight: 600; }
tbody th.name { min-width: 10rem; }
.results .club-below { display: none; font-weight: 400; color: var(--muted); font-size: 0.85rem; }
.results td.club { color: var(--muted); }
.results .behind { color: var(--muted); }
.results td.result { font-weight: 600; }
td.spark { padding-top: 0.45rem; }
svg.sparkline { display: block; width: 100%; min-width: 5rem; max-width: 12rem; height: 20px; }
svg.sparkline rect { fill: var(--bar); }
svg.sparkline rect.large { fill: var(--bar-worst); }
svg.sparkline .axis { stroke: var(--line); stroke-width: 1; }
.splits { width: auto; font-size: 0.85rem; }
.splits th.name, .results th.name { position: sticky; left: 0; z-index: 1; }
.splits thead th.name { z-index: 3; }
.splits tbody th.name { white-space: nowrap; border-right: 1px solid var(--line); }
.splits tbody th.name .rank { display: inline-block; min-width: 1.6em; color: var(--muted); font-weight: 400; }
.splits tbody th.name .result { display: block; padding-left: 1.6em; font-weight: 400; color: var(--muted); }
.splits thead th.leg { text-align: right; }
.splits td.leg { text-align: right; white-space: nowrap; padding: 0.25rem 0.45rem; }
.splits td.leg > span { display: block; }
.splits .r { color: var(--muted); margin-left: 0.2em; font-size: 0.8em; }
.splits .lap { color: var(--ink); }
.splits .split { color: var(--muted); }
.splits .miss { color: var(--miss-ink); font-size: 0.8em; min-height: 1.1em; }
.splits td.best .lap { background: var(--best-bg); color: var(--best-ink); font-weight: 700; border-radius: 3px; }
.splits td.large .miss { background: var(--miss-bg); font-weight: 700; border-radius: 3px; }
.legend { display: flex; flex-wrap: wrap; gap: 0.4rem 1rem; font-size: 0.85rem; color: var(--muted); margin: 0 0 0.5rem; }
.legend .key-miss { color: var(--miss-ink); }
.legend .best { background: var(--best-bg); color: var(--best-ink); font-weight: 700; padding: 0 0.3em; border-radius: 3px; }
.legend .large { background: var(--miss-bg); color: var(--miss-ink); font-weight: 700; padding: 0 0.3em; border-radius: 3px; }
figure.chart { margin: 0; overflow-x: auto; }
figure.chart svg { display: block; max-width: 100%; height: auto; font-size: 11px; font-family: inherit; }
figure.chart .grid { stroke: #e4e8eb; stroke-width: 1; }
figure.chart .axis { stroke: #8a959e; stroke-width: 1; }
figure.chart .tick, figure.chart .leg-label { fill: var(--muted); }
figure.chart .value { fill: var(--ink); font-size: 9px; }
figure.chart .bar { fill: var(--bar); }
figure.chart .bar.worst { fill: var(--bar-worst); }
figcaption { font-size: 0.85rem; color: var(--muted); margin-top: 0.3rem; }
footer { margin-top: 2rem; font-size: 0.8rem; color: var(--muted); }
@media (max-width: 40rem) {
  body { padding: 0.5rem; font-size: 14px; }
  h1 { font-size: 1.4rem; }
  .results td.club, .results th.club { display: none; }
  .results .club-below { display: block; }
  tbody th.name { min-width: 8rem; }
  .splits tbody th.name { white-space: normal; max-width: 9rem; }
  .scroll.tall, .scroll.fit { max-height: 75vh; }
}
@media print {
  @page { size: A4 landscape; margin: 10mm; }
  body { max-width: none; padding: 0; font-size: 9pt; }
  nav.classes, footer { display: none; }
  .scroll, .scroll.tall, .scroll.fit { overflow: visible; max-height: none; border: 0; }
  thead th { position: static; }
  .splits th.name, .results th.name { position: static; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  .splits { font-size: 7pt; }
  .splits td.leg { padding: 0.1rem 0.2rem; }
  tbody tr:hover > * { background: inherit; }
  td.best .lap, td.large .miss, .legend span { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  section { break-inside: auto; }
  figure.chart { break-inside: avoid; }
}
</xsl:text>
  </xsl:template>
</xsl:stylesheet>
