// Texts of the catalogue and the mod pages that hold numbers and dates.

// As in Mar 9, 2023; nothing for a date that could not be read.
export function shortDateText(iso: string | undefined): string {
  const date = new Date(iso ?? NaN);
  if (Number.isNaN(date.getTime())) return '';
  return date.toLocaleDateString('en-US', { month: 'short', day: 'numeric', year: 'numeric' });
}

export const countText = (count: number) => count.toLocaleString('en-US');
