// Texts of the catalogue and the mod pages that hold numbers and dates.

// As in Mar 9, 2023.
export function shortDateText(iso: string): string {
  return new Date(iso).toLocaleDateString('en-US', { month: 'short', day: 'numeric', year: 'numeric' });
}

export const countText = (count: number) => count.toLocaleString('en-US');
